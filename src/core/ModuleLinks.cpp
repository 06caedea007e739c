#include "core/ModuleLinks.h"

namespace core {

ModuleLinks& moduleLinks()
{
    static ModuleLinks links;
    return links;
}

}  // namespace core
