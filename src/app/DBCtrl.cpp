#include "app/DBCtrl.h"

namespace DBCtrl {

void check4Database() {}

} // namespace DBCtrl
