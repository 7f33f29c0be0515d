#pragma once

// The build tree's copy of the help pages, as the build was configured.
const char *vendrelHelpBuildFolder();
