#pragma once

// Made by the build: the program's modules' folder relative to the program's own, and
// the version their file names carry (the program's).
const char *vendrelModuleFolder();
const char *vendrelModuleVersion();
