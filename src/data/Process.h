#pragma once
// Settings of the whole process made once, first thing in main(), before any
// thread starts or any date is converted.

namespace lnjxc {

// Without TZ, the C library looks at /etc/localtime again on every local time
// conversion (a file system call per date read from the database). Naming the
// zone file once lets it read the zone once; a TZ the user set is kept.
void pinLocalTimeZone();

}  // namespace lnjxc
