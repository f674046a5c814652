/*
 * Names the zone file in TZ unless TZ is set, then loads it with tzset.
 */
#include "data/Process.h"

#include <QtGlobal>
#include <ctime>

namespace lnjxc {

void pinLocalTimeZone() {
    if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", ":/etc/localtime");
    tzset();
}

}  // namespace lnjxc
