#pragma once

// Where the program's modules are: for the installed program a path relative to
// the program's folder, and the module in the build tree (made by the build).
const char *vendrelMediaModuleInstalled();
const char *vendrelMediaModuleBuilt();
const char *vendrelPrintModuleInstalled();
const char *vendrelPrintModuleBuilt();
const char *vendrelNetworkModuleInstalled();
const char *vendrelNetworkModuleBuilt();
const char *vendrelKeyringModuleInstalled();
const char *vendrelKeyringModuleBuilt();
