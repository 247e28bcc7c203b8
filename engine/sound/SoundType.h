#pragma once

// Engine::SoundType: what a sound is for. Every sound type has a general
// volume of its own in the mixer (SoundMixer.h); the game's options set those
// of FX and Music.

#include "foundation/String.h"

#include <cstdint>

namespace Engine
{
namespace SoundType
{
enum Type : int32_t
{
    FX = 0,
    Music = 1,
    Jingle = 2,
    Voice = 3
};

// Number of sound types.
constexpr int32_t Count = 4;

// True for the four types above.
constexpr bool IsValid(int32_t _iType)
{
    return _iType >= FX && _iType < Count;
}
} // namespace SoundType

// "FX", "Music", "Voice" and "Jingle", compared exactly (case-sensitively); any
// other text gives FX.
SoundType::Type SoundTypeFromString(const Base::CString& _strText);
// "Music", "Jingle" and "Voice" for those values; "FX" for every other value.
Base::CString SoundTypeToString(SoundType::Type _eType);
} // namespace Engine
