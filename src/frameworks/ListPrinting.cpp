/*
 * Holds the process-wide printing implementation. current() returns the installed one, or else a
 * null object that reports itself unavailable and ignores every request.
 */
#include "frameworks/ListPrinting.h"

namespace lnjxc {

namespace {
class NullPrinting : public ListPrinting {
public:
    bool available() const override { return false; }
    void print(PrintableList&) override {}
    void design(PrintableList&) override {}
    void download(PrintableList&) override {}
};
NullPrinting nullPrinting;
ListPrinting* installed = nullptr;
}  // namespace

ListPrinting& ListPrinting::current() { return installed ? *installed : nullPrinting; }
void ListPrinting::install(ListPrinting* p) { installed = p; }

}  // namespace lnjxc
