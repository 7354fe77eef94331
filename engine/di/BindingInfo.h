#pragma once
// A binding as a listing shows it: the class, its contracts by their stable names, its form and
// the installer that made it. Checks of the game's wiring compare these against what is expected.

#include <string>
#include <vector>

namespace engine::di {

struct BindingInfo {
    std::string concrete;                // the class whose instances answer
    std::vector<std::string> contracts;  // in binding order, role interfaces included
    std::string id;                      // empty when none
    std::string installer;
    // "by interfaces", "by interfaces and class" or "" (contracts listed one by one).
    std::string contractsForm;
    // "constructed", "method", "getter", "instance", "from hierarchy", "all from hierarchy",
    // "new component", "pool" or "factory".
    std::string source;
    // "single", "eager single" or "transient".
    std::string scope;
    // Answered by every container made below this one, not by this one.
    bool everySubContainer = false;
    // Its instances are made (always so for an eager single once the context is built).
    bool made = false;

    // One line in the words of the installers' tables, e.g. "by interfaces, single" or
    // "from hierarchy, by interfaces". A method standing in for the constructor reads as constructed.
    std::string Form() const;
};

}  // namespace engine::di
