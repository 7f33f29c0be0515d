#pragma once

#include "app/DBCtrl.h"
#include "app/SqlDatabase.h"

#include <sqlite3.h>

#include <cstdio>

namespace Bench {

// Opens the program's database in the data folder of the present preferences,
// creating it; nullptr, said on standard output, when it could not be made.
inline sqlite3 *openDatabase()
{
    DBCtrl::check4Database();
    sqlite3 *db = DBCtrl::VDRData().handle();
    if (!db)
        std::printf("the database could not be created\n");
    return db;
}

} // namespace Bench
