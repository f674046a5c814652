#pragma once
#include <QString>

namespace lnjxc {

class TListBase;

// Template printing of the list and query forms. The report subsystem installs
// its implementation; until then the null implementation reports itself
// unavailable and the forms disable their print actions.
class ListPrinting {
public:
    virtual ~ListPrinting() = default;
    virtual bool available() const = 0;
    // 报表打印: choose the template, bring the cached file up to date, preview.
    virtual void print(TListBase& list) = 0;
    // 报表设计: choose or create a template and open the designer.
    virtual void design(TListBase& list) = 0;
    // 报表下载: fetch a chosen template into the local cache, asking first.
    virtual void download(TListBase& list) = 0;

    static ListPrinting& current();
    // nullptr restores the null implementation.
    static void install(ListPrinting* p);
};

}  // namespace lnjxc
