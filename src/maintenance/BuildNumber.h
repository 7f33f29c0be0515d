#pragma once

// The build number that the build sets (VENDREL_BUILD_NUMBER), shown in the About box.
int vendrelBuildNumber();
