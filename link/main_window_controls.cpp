/*
 * Defines the one set of window controls that the link writes to.
 */
#include "link/main_window_controls.h"

MainWindowControls Window;
