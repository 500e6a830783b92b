// The three logo slots of the main window.
#pragma once

#include "platform/vcl/sysutils.h"

// Full path of each slot's logo file; "" means no logo.
extern AnsiString LogoPath1;
extern AnsiString LogoPath2;
extern AnsiString LogoPath3;
