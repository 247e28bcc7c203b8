#pragma once

// The steps of content_build and what they share. Build (ContentBuild.cpp)
// runs them in order, inside a started content application
// (ContentApplication.h), with the output folder as the working folder:
//
//   check        check/StepCheck.cpp            the sources: kinds' tables, levels, screens, texts (SourceChecks.h)
//   stamp        stamp/StepStamp.cpp            text trees of <sources>/Data, after their headers
//                                               (levels' "Send" lines expanded: WaveSource.h)
//   copy         copy/StepCopy.cpp              every other file of <sources>/Data
//   fonts        fonts/StepFonts.cpp            the bitmap fonts (FontBaker.h) and their licence
//   art          art/StepArt.cpp                the registered art families (Art.h)
//   sounds       sounds/StepSounds.cpp          the synthesised sounds and music (SoundSets.h)
//   anims        anims/StepAnims.cpp            the animations (AnimationBuilder.h)
//   kinds        kinds/StepKinds.cpp            the kinds' templates (tools/content/Kinds/)
//   maps         maps/StepMaps.cpp              the levels' maps, backgrounds and previews
//   master file  masterfile/StepMasterFile.cpp  last
//
// Then content_build runs the content lint (Lint.h) over what it made:
// LintBuiltSet (lint/StepLint.cpp), once the build's application has stopped.
// A new step is a function in a folder of its own named as the step
// (tools/<step>/Step<Step>.cpp), declared here and listed in Build's table
// of steps, before the master file. A step returns false after writing a
// message that names the file at fault on stderr (Fail): the source file and
// line of the innermost source scope alive (SourcePlace.h) when there is one,
// and notes the source of each file it writes (NoteSource).
//
// Each step runs as a part of the build (PartRecord.h): content_build skips
// it when nothing it read changed since the last build, or it cuts its work
// into finer parts (RunPart) so that a change reruns only the parts it
// reaches: art/<family>, sounds/<set>, anims/<set>, stamp/<file>,
// copy/<file>, maps/<level>. What a step reads and writes is seen as it
// runs; what it must say itself is in PartRecord.h (a source kept in memory,
// a file outside the sources).

#include <filesystem>
#include <string>
#include <vector>

namespace Base
{
class CCRC32;
}

namespace Engine
{
class CResourceInfo;
class CResourceManager;
} // namespace Engine

namespace Tools
{
class CPartRecord;

struct SContentBuild
{
    // The source folder (holding Data/, Art/, ...), absolute.
    std::filesystem::path m_Sources;
    // The running application's resource manager (its loaders and savers).
    Engine::CResourceManager* m_pManager = nullptr;
    // The record of the last build, which keeps what is up to date; null:
    // everything is built afresh.
    CPartRecord* m_pRecord = nullptr;
    // The scripted players' play files (<folder>/<player>/<level>.play),
    // checked against the maps; none when empty.
    std::filesystem::path m_Plays = {};
};

// Writes "content_build: <message>" on stderr; false.
bool Fail(const std::string& _strMessage);
bool ReadBytes(const std::filesystem::path& _Path, std::string& _strBytes);
// The regular files under _Folder (recursively), relative to _Root, in byte
// order of their generic path text.
std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& _Root,
                                             const std::filesystem::path& _Folder);

// The loader record of the file name's extension, or null.
const Engine::CResourceInfo* FindRecord(Engine::CResourceManager& _Manager, const std::string& _strName);
// A record of a text format: the stamp step writes its files.
bool IsTextTree(const Engine::CResourceInfo* _pInfo);

// The master file's data CRC of a built file: its header's data CRC, or the
// CRC-32 of the whole file when its extension's record has no header.
bool ComputeDataCRC(Engine::CResourceManager& _Manager, const std::filesystem::path& _Path,
                    Base::CCRC32& _DataCRC);

// Writes the text tree as the stamp step does: parsed, after the resource
// header of its extension's loader record, CR LF, localized texts as Latin-1.
// False, with the message naming _strName, when it does not read or write.
bool StampText(Engine::CResourceManager& _Manager, const std::string& _strName, const std::string& _strText);

bool CheckSources(const SContentBuild& _Build);
bool StampTextTrees(const SContentBuild& _Build);
bool CopySources(const SContentBuild& _Build);
bool BuildFonts(const SContentBuild& _Build);
bool BuildArt(const SContentBuild& _Build);
bool BuildSounds(const SContentBuild& _Build);
bool BuildAnimations(const SContentBuild& _Build);
bool BuildKinds(const SContentBuild& _Build);
bool BuildMaps(const SContentBuild& _Build);
bool WriteMasterFile(const SContentBuild& _Build);

// The whole build into the working folder's Data: emptied first, unless the
// build's record keeps the parts that are up to date (the record is started
// here, its Finish is the caller's).
bool Build(const SContentBuild& _Build);

// The content lint over the working folder's Data, with no application
// running: each finding is written by Fail, against the source of the built
// file it names (SourcePlace.h) at the line of its key, followed by the built
// file. False when there was one. A set it passed, unchanged since, passes
// unread; after a change, only the checks that read what changed run again
// (Lint.h), their names in *_pChecked when given. With _Checks, only the
// checks of those names run (Lint.h's Run), for a test, all of them.
bool LintBuiltSet(const std::filesystem::path& _Sources, const std::vector<std::string>& _Checks = {},
                  std::vector<std::string>* _pChecked = nullptr);
} // namespace Tools
