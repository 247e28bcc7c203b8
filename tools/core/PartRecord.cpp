/*
 * Runs the parts of a content build and skips a part whose outputs and inputs still match the last
 * record. A constructor loads that record, Start watches the folders with inotify and makes the
 * record active, and RunPart either keeps a part or runs it and turns the file events seen
 * meanwhile into its new entry. Runs nest on m_Stack, and Flush must come before the stack
 * changes, so that events go to the right run. m_Owners maps outputs to the parts that made them
 * in this build. Sweep deletes files without an owner, and Finish writes the new record.
 */
#include "tools/core/PartRecord.h"

#include "tools/core/ContentSteps.h"
#include "tools/core/SourcePlace.h"

#include "engine/resources/ResourceHandle.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace Tools
{
namespace
{
// The record that Start made active, not owned here. It is null while parts run without one;
// Finish and the destructor clear it.
CPartRecord* s_pActive = nullptr;
// The parts running (with a record or without), and what they keep loaded.
int s_iRunningParts = 0;
std::vector<Engine::CResourceHandle> s_Kept;

// Counts a part while its work runs; its end lets go of what was kept.
class CRunningPart
{
public:
    CRunningPart() { ++s_iRunningParts; }
    ~CRunningPart()
    {
        --s_iRunningParts;
        s_Kept.clear();
    }
    CRunningPart(const CRunningPart&) = delete;
    CRunningPart& operator=(const CRunningPart&) = delete;
};
// Notes made again for a skipped part are not the running part's.
bool s_bReplaying = false;

constexpr const char* RecordHeader = "content_build record 1";
// Opens stand for reads and folder listings, closes after writing and moves into place for
// outputs, and creation reveals new folders. Deletions are not asked for.
constexpr uint32_t WatchMask = IN_OPEN | IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_ONLYDIR;

// A 64-bit hash of the bytes, 8 at a time: enough to tell a changed file
// (nothing here is chosen by an adversary).
uint64_t HashBytes(const char* _pBytes, size_t _uSize)
{
    // The size goes in first because the tail is padded with zeros: without it "ab" and "ab" plus
    // a zero byte would hash alike. For 20 bytes the loop mixes two words and the tail holds the
    // last 4 bytes.
    uint64_t uHash = 0x9E3779B97F4A7C15ull ^ _uSize;
    const auto mix = [&uHash](uint64_t _uWord)
    {
        uHash = (uHash ^ _uWord) * 0xBF58476D1CE4E5B9ull;
        uHash ^= uHash >> 31;
    };
    size_t i = 0;
    for (; i + 8 <= _uSize; i += 8)
    {
        uint64_t uWord;
        std::memcpy(&uWord, _pBytes + i, 8);
        mix(uWord);
    }
    uint64_t uTail = 0;
    std::memcpy(&uTail, _pBytes + i, _uSize - i);
    mix(uTail);
    uHash ^= uHash >> 33;
    uHash *= 0xFF51AFD7ED558CCDull;
    uHash ^= uHash >> 33;
    return uHash;
}

// Answers for regular files, with the time in nanoseconds. On false both results are left
// untouched.
bool StatFile(const fs::path& _Path, uint64_t& _uSize, int64_t& _iTime)
{
    struct stat status;
    if (::stat(_Path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    _uSize = uint64_t(status.st_size);
    _iTime = int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return true;
}

// Empty fields are kept and there is at least one field, so fields[0] can be read even for an
// empty line.
std::vector<std::string> SplitTabs(const std::string& _strLine)
{
    std::vector<std::string> fields;
    size_t uStart = 0;
    for (;;)
    {
        const size_t uTab = _strLine.find('\t', uStart);
        fields.push_back(
            _strLine.substr(uStart, uTab == std::string::npos ? std::string::npos : uTab - uStart));
        if (uTab == std::string::npos)
            return fields;
        uStart = uTab + 1;
    }
}

// "S:Art" + "Creeps.svg" = "S:Art/Creeps.svg"; "S:" + "Art" = "S:Art".
std::string Join(const std::string& _strFolder, const std::string& _strName)
{
    // Two characters are a bare root such as "S:", which takes no slash. The Data root is "O:Data"
    // and gets one.
    return _strFolder.size() == 2 ? _strFolder + _strName : _strFolder + "/" + _strName;
}

// Without a trailing separator ("/a/b/" is "/a/b"), so that paths found under
// it are made relative to it as written.
fs::path Normal(const fs::path& _Path)
{
    const fs::path path = _Path.lexically_normal();
    return path.has_filename() ? path : path.parent_path();
}
} // namespace

// Size and time of the running executable stand for its version: once it is rebuilt, Read refuses
// the old record and no part is skipped. Empty when they cannot be found out, which turns
// recording off.
std::string ToolIdentity()
{
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    uint64_t uSize = 0;
    int64_t iTime = 0;
    if (error || !StatFile(executable, uSize, iTime))
        return std::string();
    return std::to_string(uSize) + " " + std::to_string(iTime);
}

// m_bUsable says here that the tool is known, Data exists and the record was read whole. Read can
// fail after adding some parts, so m_Last is emptied then and nothing is skipped on half a record.
CPartRecord::CPartRecord(const fs::path& _Sources, const fs::path& _Output)
    : m_Sources(Normal(_Sources)), m_Output(Normal(_Output)), m_strTool(ToolIdentity())
{
    m_bUsable = !m_strTool.empty() && fs::is_directory(m_Output / "Data") && Read();
    if (!m_bUsable)
        m_Last.clear();
}

// For a run of checks. m_Sources stays empty, so Start watches Data alone, and m_bChecks lets a
// file described once be reused for the rest of the run.
CPartRecord::CPartRecord(const fs::path& _Output, const char* _pRecordFile)
    : m_Output(Normal(_Output)), m_strRecordFile(_pRecordFile), m_bChecks(true), m_strTool(ToolIdentity())
{
    m_bUsable = !m_strTool.empty() && fs::is_directory(m_Output / "Data") && Read();
    if (!m_bUsable)
        m_Last.clear();
}

CPartRecord::~CPartRecord()
{
    if (s_pActive == this)
        s_pActive = nullptr;
    if (m_iWatch >= 0)
        ::close(m_iWatch);
}

CPartRecord* CPartRecord::GetActive()
{
    return s_pActive;
}

// Before Start this tells whether the last record was read. Start sets the same flag anew, and
// from then on it tells whether the watches work.
bool CPartRecord::KeepsData() const
{
    return m_bUsable;
}

// The heading must match this tool and these sources exactly. After it, a line of unknown kind,
// with the wrong number of fields or outside a part fails the whole read, as does a number that
// std::stoull and its kin throw on. A path containing a tab splits into too many fields and is
// refused the same way.
bool CPartRecord::Read()
{
    std::ifstream file(m_Output / m_strRecordFile, std::ios::binary);
    std::string strLine;
    if (!file || !std::getline(file, strLine) || strLine != RecordHeader)
        return false;
    if (!std::getline(file, strLine) || strLine != "tool\t" + m_strTool)
        return false;
    if (!std::getline(file, strLine) || strLine != "sources\t" + m_Sources.string())
        return false;
    uint64_t uRecordSize = 0;
    // IsUpToDate compares the times of inputs with the record's own time.
    if (!StatFile(m_Output / m_strRecordFile, uRecordSize, m_iRecordTime))
        return false;
    SPart* pPart = nullptr;
    try
    {
        while (std::getline(file, strLine))
        {
            const std::vector<std::string> fields = SplitTabs(strLine);
            const std::string& strKind = fields[0];
            if (strKind == "part" && fields.size() == 3 && !pPart)
            {
                SPart part;
                part.m_strName = fields[2];
                part.m_bOpen = fields[1] == "1";
                pPart = &(m_Last[part.m_strName] = part);
            }
            else if (strKind == "in" && fields.size() == 7 && pPart && fields[1].size() == 1)
            {
                pPart->m_Inputs.push_back(SInput{fields[1][0], fields[2] == "D", fields[6],
                                                 std::stoull(fields[3]), std::stoll(fields[4]),
                                                 std::stoull(fields[5])});
            }
            else if (strKind == "out" && fields.size() == 4 && pPart)
            {
                pPart->m_Outputs.push_back(SOutput{fields[3], std::stoull(fields[1]), std::stoll(fields[2])});
            }
            else if (strKind == "note" && fields.size() == 4 && pPart)
            {
                pPart->m_Notes.push_back(SNote{fields[2], fields[3], std::stoi(fields[1])});
            }
            else if (strKind == "end" && pPart)
            {
                pPart = nullptr;
            }
            else
            {
                return false;
            }
        }
    }
    catch (const std::exception&)
    {
        return false;
    }
    // A part still open here means the file stops before its "end" line.
    return !pPart;
}

void CPartRecord::Write() const
{
    std::ostringstream text;
    text << RecordHeader << "\ntool\t" << m_strTool << "\nsources\t" << m_Sources.string() << "\n";
    // The fields stand in the order and number that Read expects.
    const auto write = [&text](const SPart& _Part)
    {
        text << "part\t" << (_Part.m_bOpen ? 1 : 0) << "\t" << _Part.m_strName << "\n";
        for (const SInput& input : _Part.m_Inputs)
            text << "in\t" << input.m_cRoot << "\t" << (input.m_bFolder ? "D" : "F") << "\t" << input.m_uSize
                 << "\t" << input.m_iTime << "\t" << input.m_uHash << "\t" << input.m_strPath << "\n";
        for (const SOutput& output : _Part.m_Outputs)
            text << "out\t" << output.m_uSize << "\t" << output.m_iTime << "\t" << output.m_strPath << "\n";
        for (const SNote& note : _Part.m_Notes)
            text << "note\t" << note.m_iLine << "\t" << note.m_strBuilt << "\t" << note.m_strSource << "\n";
        text << "end\n";
    };
    for (const auto& [strName, part] : m_Parts)
        write(part);
    // After a failure, the parts not reached keep what they made.
    if (m_bFailed)
        for (const auto& [strName, part] : m_Last)
            if (!m_Parts.count(strName))
                write(part);
    const fs::path path = m_Output / m_strRecordFile;
    // The text goes to a file beside the record, and the rename then replaces the record in one
    // step. If the rename fails the old record is removed too: it describes outputs this build may
    // have replaced, and without a record the next build skips nothing.
    const fs::path temporary = m_Output / (m_strRecordFile + ".new");
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text.str();
        if (!file)
        {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            fs::remove(path, ignored);
            return;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error)
        fs::remove(path, error);
}

// 'S' paths are relative to the sources and 'O' paths to the output folder, so those below Data
// start with "Data". Other roots, written as 'A' by Record, hold the full path.
fs::path CPartRecord::Resolve(char _cRoot, const std::string& _strPath) const
{
    switch (_cRoot)
    {
    case 'S':
        return m_Sources / _strPath;
    case 'O':
        return m_Output / _strPath;
    default:
        return fs::path(_strPath);
    }
}

bool CPartRecord::DescribeInput(const std::string& _strPart, char _cRoot, const std::string& _strPath,
                                bool _bFolder, SInput& _Input)
{
    // Size and time stay 0 for a folder, where the hash of its names alone tells a change.
    _Input = SInput{_cRoot, _bFolder, _strPath, 0, 0, 0};
    const fs::path path = Resolve(_cRoot, _strPath);
    if (_bFolder)
    {
        // The names it lists, and which of them are folders. A folder of Data
        // holds, besides what the parts before this one wrote, what later
        // parts wrote in the last build: only the former count.
        std::error_code error;
        std::vector<std::string> names;
        for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
        {
            const std::string strName = it->path().filename().string();
            if (_cRoot != 'O')
            {
                names.push_back(strName + (it->is_directory(error) ? "/" : ""));
                continue;
            }
            // m_Owners holds files by their path below the output folder, so subfolders of Data do
            // not count here, and neither do the part's own outputs. With checks all names count.
            const auto owner = m_Owners.find(_strPath + "/" + strName);
            if (m_bChecks || (owner != m_Owners.end() && owner->second != _strPart))
                names.push_back(strName);
        }
        if (error)
            return false;
        // Directories are listed in no fixed order, so the names are sorted before hashing. The
        // newline after a name keeps "ab", "c" apart from "a", "bc".
        std::sort(names.begin(), names.end());
        std::string strNames;
        for (const std::string& strName : names)
            strNames.append(strName).push_back('\n');
        _Input.m_uHash = HashBytes(strNames.data(), strNames.size());
        return true;
    }
    const std::string strKey = std::string(1, _cRoot) + ":" + _strPath;
    if (m_bChecks)
    {
        // Checks do not change Data: a file described once this run is as it was.
        const auto known = m_Described.find(strKey);
        if (known != m_Described.end())
        {
            _Input = known->second;
            return true;
        }
    }
    if (!StatFile(path, _Input.m_uSize, _Input.m_iTime))
        return false;
    // In a build a file can be rewritten between two parts, so a known hash is reused only while
    // size and time still match.
    const auto known = m_Described.find(strKey);
    if (known != m_Described.end() && known->second.m_uSize == _Input.m_uSize &&
        known->second.m_iTime == _Input.m_iTime)
    {
        _Input.m_uHash = known->second.m_uHash;
        return true;
    }
    std::string strBytes;
    if (!ReadBytes(path, strBytes))
        return false;
    _Input.m_uHash = HashBytes(strBytes.data(), strBytes.size());
    m_Described[strKey] = _Input;
    return true;
}

bool CPartRecord::IsUpToDate(const SPart& _Part)
{
    // Outputs are compared by size and time; their bytes are not read. One already claimed in this
    // build also fails the part, as its content may now come from another.
    for (const SOutput& output : _Part.m_Outputs)
    {
        uint64_t uSize = 0;
        int64_t iTime = 0;
        if (!StatFile(m_Output / output.m_strPath, uSize, iTime) || uSize != output.m_uSize ||
            iTime != output.m_iTime || m_Owners.count(output.m_strPath))
            return false;
    }
    for (const SInput& input : _Part.m_Inputs)
    {
        // A file of the same size and time as recorded is taken as read then
        // (as Data's outputs are): only a file that looks changed is read. A
        // file's time moves in steps of a few milliseconds: one changed within
        // a second before the record was written is read all the same.
        if (m_bChecks && !input.m_bFolder)
        {
            const auto known = m_Described.find(std::string(1, input.m_cRoot) + ":" + input.m_strPath);
            if (known != m_Described.end())
            {
                if (known->second.m_uHash != input.m_uHash)
                    return false;
                continue;
            }
        }
        // With a record written at 100 s, a file dated 98.5 s is judged by size and time, while
        // one dated 99.4 s is hashed below.
        if (!input.m_bFolder && input.m_iTime < m_iRecordTime - 1000000000)
        {
            uint64_t uSize = 0;
            int64_t iTime = 0;
            if (StatFile(Resolve(input.m_cRoot, input.m_strPath), uSize, iTime) && uSize == input.m_uSize &&
                iTime == input.m_iTime)
            {
                // Later parts that read the same file find its hash here and need not read it
                // again.
                m_Described.emplace(std::string(1, input.m_cRoot) + ":" + input.m_strPath, input);
                continue;
            }
        }
        SInput now;
        if (!DescribeInput(_Part.m_strName, input.m_cRoot, input.m_strPath, input.m_bFolder, now) ||
            now.m_uHash != input.m_uHash)
            return false;
    }
    return true;
}

// Carries a skipped part into the new record as if it had run. Owning its outputs keeps Sweep and
// DeleteOutputs off them and lets Record notice a second writer. Its notes are made again with
// s_bReplaying set, so that OnNoteSource does not add them to the part running around it.
void CPartRecord::Keep(const SPart& _Part)
{
    for (const SOutput& output : _Part.m_Outputs)
        m_Owners[output.m_strPath] = _Part.m_strName;
    s_bReplaying = true;
    for (const SNote& note : _Part.m_Notes)
        NoteSource(note.m_strBuilt, SSourcePlace{note.m_strSource, note.m_iLine});
    s_bReplaying = false;
    m_Parts[_Part.m_strName] = _Part;
}

// Clears the last results before a part runs again, so that a file it no longer writes does not
// linger. Files that a part has claimed in this build stay.
void CPartRecord::DeleteOutputs(const SPart& _Part)
{
    for (const SOutput& output : _Part.m_Outputs)
    {
        if (m_Owners.count(output.m_strPath))
            continue;
        std::error_code ignored;
        fs::remove(m_Output / output.m_strPath, ignored);
    }
}

// Removes what a failed part wrote below the output folder, except files owned by a part of this
// build; paths under the sources are left alone. m_bFailed makes Write carry over the old entries
// of parts not reached.
void CPartRecord::Abandon(const SRun& _Run)
{
    m_bFailed = true;
    for (const std::string& strWritten : _Run.m_Written)
    {
        if (strWritten.compare(0, 2, "O:") != 0 || m_Owners.count(strWritten.substr(2)))
            continue;
        std::error_code ignored;
        fs::remove(m_Output / strWritten.substr(2), ignored);
    }
}

// A watch covers one folder and not those below it, so callers add subfolders one by one.
// m_Watches leads from an event's descriptor back to the folder, and m_Watched stops a folder from
// being added twice.
void CPartRecord::Watch(const std::string& _strFolder)
{
    if (m_Watched.count(_strFolder))
        return;
    const int iWatch =
        inotify_add_watch(m_iWatch, Resolve(_strFolder[0], _strFolder.substr(2)).c_str(), WatchMask);
    if (iWatch < 0)
    {
        // Unseen from now on: nothing more is recorded.
        m_bFailed = true;
        m_bUsable = false;
        return;
    }
    m_Watches[iWatch] = _strFolder;
    m_Watched.insert(_strFolder);
}

bool CPartRecord::Start()
{
    if (m_strTool.empty())
        return false;
    m_iWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_iWatch < 0)
        return false;
    // Set before the loop, because Watch clears it when a folder cannot be watched.
    m_bUsable = true;
    for (const auto& [cRoot, root] : {std::pair<char, fs::path>{'S', m_Sources}, {'O', m_Output / "Data"}})
    {
        if (root.empty())
            continue;
        const std::string strRoot = cRoot == 'S' ? std::string("S:") : std::string("O:Data");
        Watch(strRoot);
        std::error_code error;
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
            if (it->is_directory(error))
                Watch(Join(strRoot, it->path().lexically_relative(root).generic_string()));
        if (error)
            m_bUsable = false;
    }
    // A folder without a watch would hide reads and writes, so a partial set is given up whole.
    // s_pActive is not set then, and RunPart runs the work without a record.
    if (!m_bUsable)
    {
        ::close(m_iWatch);
        m_iWatch = -1;
        m_Watches.clear();
        m_Watched.clear();
        return false;
    }
    s_pActive = this;
    return true;
}

// Reads the waiting events and books them on the innermost run, or drops them if there is none. An
// event does not say which part caused it, so a call made after the stack has changed would put
// one part's files on another.
void CPartRecord::Flush()
{
    if (m_iWatch < 0)
        return;
    SRun* pRun = m_Stack.empty() ? nullptr : m_Stack.back().get();
    std::vector<std::string> newFolders;
    // The events are read in place, so the buffer needs their alignment.
    alignas(struct inotify_event) char buffer[64 * 1024];
    for (;;)
    {
        // The descriptor does not block, so the loop ends here once no event is waiting.
        const ssize_t iRead = ::read(m_iWatch, buffer, sizeof(buffer));
        if (iRead <= 0)
            break;
        for (ssize_t iAt = 0; iAt < iRead;)
        {
            const auto* pEvent = reinterpret_cast<const struct inotify_event*>(buffer + iAt);
            iAt += ssize_t(sizeof(struct inotify_event) + pEvent->len);
            // An overflow event belongs to no watch, so it is handled before the lookup. The run's
            // files are then not fully known, and Record leaves the part out.
            if (pEvent->mask & IN_Q_OVERFLOW)
            {
                if (pRun)
                    pRun->m_bLost = true;
                continue;
            }
            const auto watch = m_Watches.find(pEvent->wd);
            if (watch == m_Watches.end())
                continue;
            // The kernel has dropped this watch, as when its folder is deleted. Forgetting both
            // entries lets a folder made again under the same name be watched.
            if (pEvent->mask & IN_IGNORED)
            {
                m_Watched.erase(watch->second);
                m_Watches.erase(watch);
                continue;
            }
            const std::string strPath =
                pEvent->len > 0 && pEvent->name[0] ? Join(watch->second, pEvent->name) : watch->second;
            if (pEvent->mask & IN_ISDIR)
            {
                if (pEvent->mask & (IN_CREATE | IN_MOVED_TO))
                    newFolders.push_back(strPath);
                else if (pRun && (pEvent->mask & IN_OPEN))
                    pRun->m_Listed.insert(strPath);
            }
            else if (pRun && (pEvent->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)))
            {
                // Opening the file to write it has put it in m_Read as well. Record takes outputs
                // out of the inputs again.
                pRun->m_Written.insert(strPath);
            }
            else if (pRun && (pEvent->mask & IN_OPEN))
            {
                pRun->m_Read.insert(strPath);
            }
        }
    }
    // What was made in a new folder before it was watched is the part's too.
    for (const std::string& strFolder : newFolders)
    {
        // The watch comes before the listing: what is made in between shows up in one or the
        // other, and the sets absorb what shows up in both.
        Watch(strFolder);
        const fs::path folder = Resolve(strFolder[0], strFolder.substr(2));
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
        {
            const std::string strPath =
                Join(strFolder, it->path().lexically_relative(folder).generic_string());
            if (it->is_directory(error))
                Watch(strPath);
            else if (pRun)
                pRun->m_Written.insert(strPath);
        }
    }
}

bool CPartRecord::Record(SRun& _Run)
{
    SPart part;
    part.m_strName = _Run.m_strName;
    part.m_bOpen = _Run.m_bOpen;
    part.m_Notes = _Run.m_Notes;
    std::set<std::string> outputs;
    for (const std::string& strWritten : _Run.m_Written)
    {
        if (strWritten.compare(0, 2, "O:") != 0)
            continue;
        SOutput output;
        output.m_strPath = strWritten.substr(2);
        // A file written and then removed or renamed, such as a temporary one, is no longer there
        // and is no output.
        if (!StatFile(m_Output / output.m_strPath, output.m_uSize, output.m_iTime))
            continue;
        const auto owner = m_Owners.find(output.m_strPath);
        if (owner != m_Owners.end() && owner->second != part.m_strName)
        {
            m_bFailed = true;
            return Fail(output.m_strPath + " is written by two parts of the build, " + owner->second +
                        " and " + part.m_strName + ": each file comes from one");
        }
        m_Owners[output.m_strPath] = part.m_strName;
        outputs.insert(strWritten);
        part.m_Outputs.push_back(output);
    }
    // A part that holds parts always runs: what it reads is not looked at.
    const auto addInput = [&](const std::string& _strPath, bool _bFolder)
    {
        if (part.m_bOpen || outputs.count(_strPath))
            return;
        // Inputs are described after the work has ended; one that is gone by then is left out.
        SInput input;
        if (DescribeInput(part.m_strName, _strPath[0], _strPath.substr(2), _bFolder, input))
            part.m_Inputs.push_back(input);
    };
    for (const std::string& strRead : _Run.m_Read)
        addInput(strRead, false);
    for (const std::string& strListed : _Run.m_Listed)
        addInput(strListed, true);
    // Noted paths may lie outside the watched folders. One below the sources or the output folder
    // gets the same form as a watched path, and others are kept in full under 'A'.
    for (const std::string& strNoted : _Run.m_Noted)
    {
        const fs::path path = fs::path(strNoted).lexically_normal();
        std::error_code error;
        const bool bFolder = IsFolder(path);
        // Gives the path below _Root, or an empty string if it lies elsewhere. From /a/src,
        // /a/src/Art/x.svg becomes Art/x.svg, while /a/other becomes ../other and is refused.
        const auto under = [&path](const fs::path& _Root)
        {
            const fs::path relative = path.lexically_relative(_Root);
            return !relative.empty() && *relative.begin() != ".." ? relative.generic_string() : std::string();
        };
        if (const std::string strSource = m_Sources.empty() ? std::string() : under(m_Sources);
            !strSource.empty())
            addInput("S:" + strSource, bFolder);
        else if (const std::string strBuilt = under(m_Output); !strBuilt.empty())
            addInput("O:" + strBuilt, bFolder);
        else
            addInput("A:" + path.string(), bFolder);
    }
    // After lost events the part stays out of the record, so the next build runs it again.
    if (!_Run.m_bLost)
        m_Parts[part.m_strName] = std::move(part);
    return true;
}

// Checks remember the answer for a path. A build asks afresh, since its parts can make folders.
bool CPartRecord::IsFolder(const fs::path& _Path)
{
    if (!m_bChecks)
    {
        std::error_code error;
        return fs::is_directory(_Path, error);
    }
    const auto known = m_Folders.find(_Path.native());
    if (known != m_Folders.end())
        return known->second;
    std::error_code error;
    return m_Folders[_Path.native()] = fs::is_directory(_Path, error);
}

// Call this once all parts have been through RunPart, and not after a failure: the outputs of a
// part not reached have no owner and would be deleted. The walk only collects paths, because
// removing files during it would leave open which entries the iterator still visits.
void CPartRecord::Sweep()
{
    std::error_code error;
    std::vector<fs::path> folders;
    std::vector<fs::path> strays;
    for (fs::recursive_directory_iterator it(m_Output / "Data", error), end; !error && it != end;
         it.increment(error))
    {
        const std::string strPath = it->path().lexically_relative(m_Output).generic_string();
        if (it->is_directory(error))
            folders.push_back(it->path());
        else if (!m_Owners.count(strPath) && strPath != "Data/MasterFile.pvkmasterfile")
            strays.push_back(it->path());
    }
    for (const fs::path& stray : strays)
        fs::remove(stray, error);
    // Deepest first: a folder left empty goes too, as a clean build never makes it.
    std::sort(folders.rbegin(), folders.rend());
    // In descending order "Data/a/b" comes before "Data/a", so a folder that held just empty
    // folders is empty itself when its turn comes.
    for (const fs::path& folder : folders)
        if (fs::is_empty(folder, error))
            fs::remove(folder, error);
}

// Call this once, after the last part: a second call would find the watch closed and remove the
// record just written. With _bBuilt false, the old entries of parts not reached are kept.
void CPartRecord::Finish(bool _bBuilt)
{
    if (s_pActive == this)
        s_pActive = nullptr;
    if (!_bBuilt)
        m_bFailed = true;
    if (m_iWatch < 0 || !m_bUsable)
    {
        // Nothing usable was seen: the next build starts afresh.
        std::error_code ignored;
        fs::remove(m_Output / m_strRecordFile, ignored);
        return;
    }
    ::close(m_iWatch);
    m_iWatch = -1;
    Write();
}

// Outside a part nothing is stored, as no part's end would come to release it.
void KeepWhilePartRuns(const Engine::CResourceHandle& _Handle)
{
    if (s_iRunningParts > 0)
        s_Kept.push_back(_Handle);
}

bool RunPart(const std::string& _strName, const std::function<bool()>& _Work)
{
    CPartRecord* pRecord = s_pActive;
    if (!pRecord)
    {
        const CRunningPart running;
        return _Work();
    }
    // A part that starts another is open from then on, even if the inner one is skipped. It is not
    // skipped in the next build, so that its inner parts get their turn and are judged one by one.
    if (!pRecord->m_Stack.empty())
        pRecord->m_Stack.back()->m_bOpen = true;
    const auto last = pRecord->m_Last.find(_strName);
    if (last != pRecord->m_Last.end())
    {
        // m_Parts is asked too, so that a second part of the same name is not skipped but reaches
        // the error below.
        if (!last->second.m_bOpen && !pRecord->m_Parts.count(_strName) && pRecord->IsUpToDate(last->second))
        {
            pRecord->Keep(last->second);
            ++pRecord->m_iClosedParts;
            return true;
        }
        pRecord->DeleteOutputs(last->second);
        // The old entry goes before the run, so that Write cannot carry it over if the part fails
        // now.
        pRecord->m_Last.erase(last);
    }
    if (pRecord->m_Parts.count(_strName))
        return Fail("two parts of the build are named " + _strName);

    // Checking the inputs may itself have opened watched files. Those events and the outer part's
    // are taken in before the new run goes onto the stack.
    pRecord->Flush();
    pRecord->m_Stack.push_back(std::make_unique<CPartRecord::SRun>());
    pRecord->m_Stack.back()->m_strName = _strName;
    bool bDone = false;
    try
    {
        const CRunningPart running;
        bDone = _Work();
    }
    catch (...)
    {
        // An exception is handled like a failure, and the stack is put back for the outer part
        // before it travels on.
        pRecord->Flush();
        pRecord->Abandon(*pRecord->m_Stack.back());
        pRecord->m_Stack.pop_back();
        throw;
    }
    pRecord->Flush();
    // The run leaves the stack before Record, whose reading of inputs raises events that are not
    // the part's.
    const std::unique_ptr<CPartRecord::SRun> run = std::move(pRecord->m_Stack.back());
    pRecord->m_Stack.pop_back();
    // Open parts are left out of the counts. A skipped part adds to m_iClosedParts alone, so the
    // two numbers show how much was run.
    if (!run->m_bOpen)
    {
        ++pRecord->m_iClosedParts;
        ++pRecord->m_iRunParts;
        pRecord->m_RunParts.push_back(_strName);
    }
    if (!bDone)
    {
        pRecord->Abandon(*run);
        return false;
    }
    return pRecord->Record(*run);
}

// Books the path on the innermost running part, and does nothing without one. It is made absolute
// now, as the current folder may have changed by the time Record looks at it.
void NoteInput(const fs::path& _Path)
{
    if (s_pActive && !s_pActive->m_Stack.empty())
        s_pActive->m_Stack.back()->m_Noted.insert(_Path.is_absolute() ? _Path.native()
                                                                      : fs::absolute(_Path).native());
}

// The notes go into the part's record, from which Keep makes them again when the part is skipped.
void OnNoteSource(const std::string& _strBuilt, const std::string& _strSource, int _iLine)
{
    if (s_pActive && !s_bReplaying && !s_pActive->m_Stack.empty())
        s_pActive->m_Stack.back()->m_Notes.push_back(CPartRecord::SNote{_strBuilt, _strSource, _iLine});
}
} // namespace Tools
