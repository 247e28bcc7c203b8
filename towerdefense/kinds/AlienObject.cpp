#include "towerdefense/kinds/AlienObject.h"

namespace TD
{
uint32_t GetAlienObjectCount()
{
    // No grave or ninja log kind exists yet.
    return 0;
}
} // namespace TD
