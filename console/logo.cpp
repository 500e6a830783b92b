#include "console/logo.h"

AnsiString LogoPath1;
AnsiString LogoPath2;
AnsiString LogoPath3;
