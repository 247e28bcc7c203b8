#pragma once

// Base::DoNothing: one empty function, for wherever a function that does
// nothing is needed. The script layer binds it where an object is passed first
// and nothing is to be done with it: adding and releasing a reference to an
// object that scripts do not own, and destroying a value whose destructor does
// nothing.

namespace Base
{
inline void DoNothing(void* /*_pObject*/) {}
} // namespace Base
