/*
 * Maps sound types to and from the names used in sound mix text. The mix loader parses with one
 * function and the saver writes with the other, so the four types survive a round trip.
 */
#include "engine/sound/SoundType.h"

namespace Engine
{
SoundType::Type SoundTypeFromString(const Base::CString& _strText)
{
    if (_strText == "FX")
        return SoundType::FX;
    if (_strText == "Music")
        return SoundType::Music;
    if (_strText == "Voice")
        return SoundType::Voice;
    if (_strText == "Jingle")
        return SoundType::Jingle;
    return SoundType::FX;
}

Base::CString SoundTypeToString(SoundType::Type _eType)
{
    switch (_eType)
    {
    case SoundType::Music:
        return "Music";
    case SoundType::Jingle:
        return "Jingle";
    case SoundType::Voice:
        return "Voice";
    default:
        return "FX";
    }
}
} // namespace Engine
