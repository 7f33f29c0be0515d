#pragma once

// The database module: the one connection and every query on it.
namespace DBCtrl {

// Opens, upgrades or creates the database at start-up.
void check4Database();

} // namespace DBCtrl
