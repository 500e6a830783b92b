// The COM choice of both programs: the port box's items "COM 1" to "COM 9".
#pragma once

// "COM1" to "COM9" for item index 0 to 8; nullptr for any other index.
const char* ComPortName(int itemIndex);
