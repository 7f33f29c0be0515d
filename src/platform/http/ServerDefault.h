#pragma once

// The maker's web server as the build was configured (the VENDREL_SERVER_URL
// cache variable of CMake).
const char *vendrelDefaultServerUrl();
