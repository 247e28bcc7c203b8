/*
 * Runs the content build's steps in a fixed order, ending at the first that fails, and holds the
 * helpers the steps share for messages, file reading, listing and loader records. Sources are read
 * under the build's source folder, while output goes to Data relative to the working folder, which
 * must therefore be set before Build is called.
 */
#include "tools/core/ContentSteps.h"

#include "tools/core/PartRecord.h"
#include "tools/core/SourcePlace.h"

#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/FileName.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace Tools
{
// The constant false lets a caller report and fail in one return statement.
bool Fail(const std::string& _strMessage)
{
    const SSourcePlace place = CurrentSourcePlace();
    if (place.IsKnown())
        std::fprintf(stderr, "content_build: %s: %s\n", SourceText(place).c_str(), _strMessage.c_str());
    else
        std::fprintf(stderr, "content_build: %s\n", _strMessage.c_str());
    return false;
}

bool ReadBytes(const fs::path& _Path, std::string& _strBytes)
{
    // Opened at the end, so that the position read next is the file's size.
    std::ifstream file(_Path, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    // In one read when the size is known, else to the end.
    const std::streamoff iSize = file.tellg();
    if (iSize >= 0 && file.seekg(0))
    {
        _strBytes.resize(size_t(iSize));
        // The peek confirms that nothing follows the measured size; an empty file passes here too,
        // with no bytes.
        if (file.read(_strBytes.data(), iSize) && file.peek() == std::ifstream::traits_type::eof())
            return true;
        // A short read leaves the stream failed, and seekg would do nothing until that is cleared.
        file.clear();
        file.seekg(0);
    }
    _strBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

std::vector<fs::path> ListFiles(const fs::path& _Root, const fs::path& _Folder)
{
    // Both absolute, so that each path is made relative as it is written,
    // without asking the file system about every folder above it.
    const auto absolute = [](const fs::path& _Path)
    {
        fs::path path = fs::absolute(_Path).lexically_normal();
        // A trailing separator leaves an empty file name, so "/src/Data/" becomes "/src/Data".
        return path.has_filename() ? path : path.parent_path();
    };
    const fs::path root = absolute(_Root);
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(absolute(_Folder)))
        if (entry.is_regular_file())
            files.push_back(entry.path().lexically_relative(root));
    // Directory iteration has no fixed order; sorting makes each run handle the files in the same
    // one.
    std::sort(files.begin(), files.end(),
              [](const fs::path& _A, const fs::path& _B)
              { return _A.generic_string() < _B.generic_string(); });
    return files;
}

const Engine::CResourceInfo* FindRecord(Engine::CResourceManager& _Manager, const std::string& _strName)
{
    return _Manager.GetLoaderManager()->GetResourceInfo(Base::CFileName(_strName.c_str()));
}

// Null gives false, so CopySources copies a file whose extension has no record.
bool IsTextTree(const Engine::CResourceInfo* _pInfo)
{
    return _pInfo && !_pInfo->IsBinary() && !_pInfo->m_strFormat.IsEmpty();
}

bool Build(const SContentBuild& _Build)
{
    // Tested before anything is emptied, so a wrong source folder does not cost the existing
    // output.
    if (!fs::is_directory(_Build.m_Sources / "Data"))
        return Fail("no Data folder in " + _Build.m_Sources.string());
    const auto emptyData = []
    {
        std::error_code error;
        fs::remove_all("Data", error);
        if (error)
            return Fail("cannot empty Data: " + error.message());
        fs::create_directories("Data", error);
        return true;
    };
    CPartRecord* pRecord = _Build.m_pRecord;
    const bool bKeep = pRecord && pRecord->KeepsData();
    if (!bKeep && !emptyData())
        return false;
    std::error_code error;
    fs::create_directories("Data", error);
    // Start runs with Data in place. When it returns false, kept files are emptied after all; if
    // Data was already emptied above, there is nothing more to do and the build goes on.
    if (pRecord && !pRecord->Start() && bKeep && !emptyData())
        return false;

    // The steps read these sources (the kinds' tables among them).
    SetSourceRoot(_Build.m_Sources);

    // In order; the master file last.
    struct SStep
    {
        const char* m_pName;
        bool (*m_pFunction)(const SContentBuild&);
    };
    static constexpr SStep Steps[] = {{"check", &CheckSources},    {"stamp", &StampTextTrees},
                                      {"copy", &CopySources},      {"fonts", &BuildFonts},
                                      {"art", &BuildArt},          {"sounds", &BuildSounds},
                                      {"anims", &BuildAnimations}, {"kinds", &BuildKinds},
                                      {"maps", &BuildMaps}};
    // A failing step ends the build here, so neither the sweep nor the master file follows an
    // incomplete set.
    for (const SStep& step : Steps)
        if (!RunPart(step.m_pName, [&] { return step.m_pFunction(_Build); }))
            return false;
    if (pRecord)
        pRecord->Sweep();
    // A part too: a build that changed nothing leaves the master file, and so
    // the whole of Data, as it was.
    return RunPart("masterfile", [&] { return WriteMasterFile(_Build); });
}
} // namespace Tools
