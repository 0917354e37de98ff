// The main-screen controller.
#include "shell/CustomEvent.h"
