// content_build: makes the game's Data folder from its sources.
//
//     content_build <source folder> <output folder>
//
// The source folder holds a Data folder of sources: text trees without
// resource header, script projects and scripts as the game reads them. The
// tool empties <output folder>/Data and writes into it, in this order:
//   1. every text tree (a file whose extension the resource registries know as
//      a text format of a family, "tvk..." or "pvkproj"), read and written
//      again with CR LF line ends, after the resource header of its
//      extension's record when that record has one; a file that does not read
//      (unbalanced braces, a value the format cannot hold) stops the build;
//   2. every other file, copied unchanged (scripts);
//   3. the synthesised sounds into Data/Sounds;
//   4. last, Data/MasterFile.pvkmasterfile: one entry per other file of
//      Data, in ascending order of its path text ("Data\...", backslashes,
//      letter case kept): the CRC-32 of that text, and the data CRC of the
//      file's header, or of the whole file when it has no header.
// The output depends only on the sources. Any failure ends with status 1 and
// a message on stderr.

#include "tools/DefaultSounds.h"

#include "towerdefense/formats/ResourceRows.h"

#include "game/ResourceRows.h"

#include "engine/resources/MasterFileData.h"
#include "engine/resources/ResourceHeader.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"

#include "foundation/Buffer.h"
#include "foundation/CRC32.h"
#include "foundation/FileName.h"
#include "foundation/Logger.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const char* const MasterFilePath = "Data/MasterFile.pvkmasterfile";

bool Fail(const std::string& _strMessage)
{
    std::fprintf(stderr, "content_build: %s\n", _strMessage.c_str());
    return false;
}

bool ReadBytes(const fs::path& _Path, std::string& _strBytes)
{
    std::ifstream file(_Path, std::ios::binary);
    if (!file)
        return false;
    _strBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// The engine's name of a file under the output folder: "Data/Scripts/Main.zkass".
std::string EngineName(const fs::path& _Relative)
{
    return _Relative.generic_string();
}

// The files under the folder (recursively), relative to _Root, in byte order
// of their generic path text.
std::vector<fs::path> ListFiles(const fs::path& _Root, const fs::path& _Folder)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(_Folder))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), _Root));
    std::sort(files.begin(), files.end(),
              [](const fs::path& _A, const fs::path& _B) { return _A.generic_string() < _B.generic_string(); });
    return files;
}

// The extension's record among the registered loaders, or null.
const Engine::CResourceInfo* FindRecord(Engine::CResourceManager& _Manager, const std::string& _strName)
{
    return _Manager.GetLoaderManager()->GetResourceInfo(Base::CFileName(_strName.c_str()));
}

bool IsTextTree(const Engine::CResourceInfo* _pInfo)
{
    return _pInfo && !_pInfo->IsBinary() && !_pInfo->m_strFormat.IsEmpty();
}

// Braces must pair up, one per line, and nothing may follow the root's block.
bool HasBalancedBlocks(const std::string& _strText)
{
    int iDepth = 0;
    bool bClosed = false;
    size_t uStart = 0;
    while (uStart < _strText.size())
    {
        size_t uEnd = _strText.find('\n', uStart);
        if (uEnd == std::string::npos)
            uEnd = _strText.size();
        std::string strLine = _strText.substr(uStart, uEnd - uStart);
        uStart = uEnd + 1;
        const size_t uFirst = strLine.find_first_not_of(" \t\r");
        if (uFirst == std::string::npos)
            continue;
        strLine = strLine.substr(uFirst, strLine.find_last_not_of(" \t\r") - uFirst + 1);
        if (bClosed)
            return false;
        if (strLine == "{")
            ++iDepth;
        else if (strLine == "}")
        {
            if (--iDepth < 0)
                return false;
            bClosed = iDepth == 0;
        }
    }
    return iDepth == 0 && bClosed;
}

bool BuildTextTree(const fs::path& _Source, const std::string& _strName, const Engine::CResourceInfo& _Info)
{
    std::string strText;
    if (!ReadBytes(_Source, strText))
        return Fail("cannot read " + _Source.string());
    if (!HasBalancedBlocks(strText))
        return Fail(_Source.string() + " does not read as a text tree (its braces do not pair up)");

    Base::CBuffer buffer;
    buffer.Append(reinterpret_cast<const uint8_t*>(strText.data()), strText.size());
    Engine::CTvkDocument document;
    {
        Base::CStreamReader reader(buffer);
        document.Read(reader);
    }
    const std::string strExtension = _Source.extension().string().substr(1);
    const Game::SLoaderRow row{strExtension.c_str(), _Info.m_strFormat.c_str(), _Info.m_strTypeName.c_str(),
                               _Info.m_iEncoding, _Info.HasHeader(), nullptr};
    if (!Game::WriteTextResource(document, row, Base::CFileName(_strName.c_str())))
        return Fail(_Source.string() + " holds a value the text format cannot write, or " + _strName +
                    " cannot be written");
    return true;
}

bool CopyFile(const fs::path& _Source, const fs::path& _Destination)
{
    std::error_code error;
    fs::copy_file(_Source, _Destination, fs::copy_options::overwrite_existing, error);
    return !error || Fail("cannot copy " + _Source.string() + ": " + error.message());
}

// The master file's data CRC of a built file.
bool ComputeDataCRC(Engine::CResourceManager& _Manager, const fs::path& _Path, const std::string& _strName,
                    Base::CCRC32& _DataCRC)
{
    std::string strBytes;
    if (!ReadBytes(_Path, strBytes))
        return Fail("cannot read " + _Path.string());
    Base::CBuffer buffer;
    buffer.Append(reinterpret_cast<const uint8_t*>(strBytes.data()), strBytes.size());
    const Engine::CResourceInfo* pInfo = FindRecord(_Manager, _strName);
    if (pInfo && pInfo->HasHeader())
    {
        Engine::CResourceHeader header(true);
        Base::CStreamReader reader(buffer);
        header.Read(reader);
        _DataCRC = header.GetDataCRC();
        return true;
    }
    _DataCRC = Base::CCRC32(buffer);
    return true;
}

bool WriteMasterFile(Engine::CResourceManager& _Manager)
{
    std::vector<std::pair<std::string, fs::path>> files;
    for (const fs::path& relative : ListFiles(fs::current_path(), "Data"))
    {
        std::string strName = EngineName(relative);
        if (strName == MasterFilePath)
            continue;
        std::string strEngineText = strName;
        std::replace(strEngineText.begin(), strEngineText.end(), '/', '\\');
        files.emplace_back(strEngineText, relative);
    }
    std::sort(files.begin(), files.end());

    Engine::CTypedResourceHandle<Engine::CMasterFileData> master =
        _Manager.GetResource<Engine::CMasterFileData>("content_build master file");
    for (const auto& [strEngineText, relative] : files)
    {
        Base::CCRC32 dataCRC;
        if (!ComputeDataCRC(_Manager, relative, EngineName(relative), dataCRC))
            return false;
        master->AddEntry(Engine::CMasterFileData::MakePathCRC(Base::CFileName(strEngineText.c_str())), dataCRC);
    }
    const bool bSaved = _Manager.SaveResource(master, Base::CFileName(MasterFilePath)) != Base::CCRC32::Null() ||
                        fs::exists(MasterFilePath);
    return bSaved || Fail(std::string("cannot write ") + MasterFilePath);
}

// Echoes the log's warnings and errors (a failed check among them) to stderr.
class CLogEcho : public Base::CLogger::LineSubscriber
{
public:
    void operator()(const Base::CString& _strLine) override
    {
        if (_strLine.find("[Information]") == std::string::npos)
            std::fprintf(stderr, "content_build: %s\n", _strLine.c_str());
    }
};

bool Build(const fs::path& _Sources, Engine::CResourceManager& _Manager)
{
    const fs::path sourceData = _Sources / "Data";
    if (!fs::is_directory(sourceData))
        return Fail("no Data folder in " + _Sources.string());
    std::error_code error;
    fs::remove_all("Data", error);
    if (error)
        return Fail("cannot empty Data: " + error.message());

    const std::vector<fs::path> sources = ListFiles(_Sources, sourceData);
    for (const bool bTextTrees : {true, false})
    {
        for (const fs::path& relative : sources)
        {
            const std::string strName = EngineName(relative);
            const Engine::CResourceInfo* pInfo = FindRecord(_Manager, strName);
            if (IsTextTree(pInfo) != bTextTrees)
                continue;
            fs::create_directories(relative.parent_path());
            const bool bDone =
                bTextTrees ? BuildTextTree(_Sources / relative, strName, *pInfo) : CopyFile(_Sources / relative, relative);
            if (!bDone)
                return false;
        }
    }

    fs::create_directories("Data/Sounds");
    if (!Tools::MakeDefaultSounds("Data/Sounds"))
        return Fail("cannot make the sounds");
    return WriteMasterFile(_Manager);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: content_build <source folder> <output folder>\n");
        return 2;
    }
    CLogEcho echo;
    Base::CLogger::GetInstance().SubscribeToLines(&echo);
    const fs::path sources = fs::absolute(argv[1]);
    std::error_code error;
    fs::create_directories(argv[2], error);
    if (!error)
        fs::current_path(argv[2], error);
    if (error)
    {
        Fail(std::string("cannot use the output folder ") + argv[2] + ": " + error.message());
        return 1;
    }

    auto* pManager = new Engine::CResourceManager();
    if (!pManager->Start())
    {
        Fail("the resource manager does not start");
        return 1;
    }
    pManager->SetDeferredLoading(false);
    Game::RegisterLoaderRows(*pManager, Game::GetGameLayerLoaderRows());
    Game::RegisterLoaderRows(*pManager, TD::GetLoaderRows());
    const bool bBuilt = Build(sources, *pManager);
    pManager->Stop();
    delete pManager;
    Base::CLogger::GetInstance().UnsubscribeFromLines(&echo);
    return bBuilt ? 0 : 1;
}
