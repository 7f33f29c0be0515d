#pragma once

// Where the media module is: for the installed program a path relative to the
// program's folder, and the module in the build tree (made by the build).
const char *vendrelMediaModuleInstalled();
const char *vendrelMediaModuleBuilt();
