#pragma once

// The "tvkanimation" format, a text tree:
//   Length <seconds>                required
//   KeyCount <n>                    written, not read
//   Keys                            every child is a key, whatever its name
//     Key<i>: Time, JointName, Transformation (16 numbers), Color (r g b a),
//             each required, found anywhere inside the key
//   Messages                        written only when there are messages
//     Message<i> <type>[ <param>,<param>...]: the text before the first blank
//             is the type name, the text between the first and the second
//             blank the parameters split at "," (empty ones kept); the rest
//             is ignored. Optional child Time (default -1).
//
// The loader turns type names into ids through the application's animation
// player and lets every handler of the id prepare the message (which resolves
// the resource it names). A missing required node fails the check "Cannot Find
// <name> node in animation"; a Transformation of fewer than 16 numbers or a
// Color of fewer than 4 fails "<name> node in animation needs <n> numbers";
// messages without an animation player fail "No animation player to resolve
// message types".
//
// The saver writes type ids back as names. A parameter holding a blank, a tab
// or a comma would not read back: saving it fails the check "Animation
// message parameter '<p>' holds a blank or a comma".

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverFactory.h"

namespace Engine
{
class CTvkAnimationLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkAnimationLoader, CResourceLoader)

    void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

class CTvkAnimationSaver : public CResourceSaver
{
    ZK_DECLARE_TYPE(CTvkAnimationSaver, CResourceSaver)

    void Save(const CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
};

using CTvkAnimationLoaderFactory = CTypedResourceLoaderFactory<CTvkAnimationLoader>;
using CTvkAnimationSaverFactory = CTypedResourceSaverFactory<CTvkAnimationSaver>;
} // namespace Engine
