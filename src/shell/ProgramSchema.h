#pragma once
#include "data/Schema.h"

#include <vector>

namespace lnjxc {

class Tfm_DM;

// The schema of the whole program: the data layer's steps and those of every
// subsystem, in the order they were introduced.
namespace ProgramSchema {
const std::vector<Migration>& steps();
// Brings a connected database up to the program's schema (Schema::migrate over steps()).
void migrate(Tfm_DM& dm);
}  // namespace ProgramSchema

}  // namespace lnjxc
