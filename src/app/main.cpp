/*
 * Starts the wxWidgets program with DicerApp as its application class.
 */
#include "DicerApp.h"

wxIMPLEMENT_APP(DicerApp);
