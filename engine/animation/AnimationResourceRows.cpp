/*
 * Defines constant rows that tie each text format of this folder to the function that makes its
 * loader or saver factory. The rows are plain data: taking a factory function's address runs
 * nothing, and a factory is made only when a reader of the row calls through the pointer. The
 * header has to stay included, because its extern declarations give these constants external
 * linkage; a namespace-scope const is otherwise private to its source file.
 */
#include "engine/animation/AnimationResourceRows.h"

#include "engine/animation/Tvk2DCollisionLoader.h"
#include "engine/animation/TvkAnimationLoader.h"
#include "engine/animation/TvkCompositeControllerDataLoader.h"
#include "engine/animation/TvkRtcLoader.h"
#include "engine/animation/TvkSkinDataLoader.h"
#include "engine/animation/TvkTrailLoader.h"
#include "engine/animation/TvkVfxDataLoader.h"

namespace Engine
{
using ResourceEncoding::Text;

// In each row the first string is the second and third joined: "tvk" and "skin" give "tvkskin".
const SLoaderRow g_SkinLoaderRow = {"tvkskin", "tvk", "skin", Text, true,
                                    &MakeLoaderRowFactory<CTvkSkinDataLoaderFactory>};
const SLoaderRow g_AnimationLoaderRow = {"tvkanimation", "tvk", "animation", Text, true,
                                         &MakeLoaderRowFactory<CTvkAnimationLoaderFactory>};
const SLoaderRow g_CompositeControllerLoaderRow = {"tvkcompositecontroller", "tvk", "compositecontroller", Text,
                                                   true,
                                                   &MakeLoaderRowFactory<CTvkCompositeControllerDataLoaderFactory>};
const SLoaderRow g_2DCollisionLoaderRow = {"tvk2dcollision", "tvk", "2dcollision", Text, true,
                                           &MakeLoaderRowFactory<CTvk2DCollisionLoaderFactory>};
const SLoaderRow g_VfxLoaderRow = {"tvkvfx", "tvk", "vfx", Text, true, &MakeLoaderRowFactory<CTvkVfxDataLoaderFactory>};
const SLoaderRow g_RtcLoaderRow = {"tvkrtc", "tvk", "rtc", Text, true, &MakeLoaderRowFactory<CTvkRtcLoaderFactory>};
const SLoaderRow g_TrailLoaderRow = {"tvktrail", "tvk", "trail", Text, true,
                                     &MakeLoaderRowFactory<CTvkTrailLoaderFactory>};

// A saver row repeats the first five values of the loader row for the same format, so change both
// together. The vfx, rtc and trail formats have only loader rows here.
const SSaverRow g_SkinSaverRow = {"tvkskin", "tvk", "skin", Text, true, &MakeSaverRowFactory<CTvkSkinDataSaverFactory>};
const SSaverRow g_AnimationSaverRow = {"tvkanimation", "tvk", "animation", Text, true,
                                       &MakeSaverRowFactory<CTvkAnimationSaverFactory>};
const SSaverRow g_CompositeControllerSaverRow = {"tvkcompositecontroller", "tvk", "compositecontroller", Text, true,
                                                 &MakeSaverRowFactory<CTvkCompositeControllerDataSaverFactory>};
const SSaverRow g_2DCollisionSaverRow = {"tvk2dcollision", "tvk", "2dcollision", Text, true,
                                         &MakeSaverRowFactory<CTvk2DCollisionSaverFactory>};
} // namespace Engine
