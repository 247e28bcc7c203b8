#pragma once

// Rebuilding only what changed: the parts of a content build and the record
// of what each one read and wrote.
//
// content_build keeps beside the Data folder it makes a record of its last
// build (RecordFileName in the output folder). A build is cut into parts:
// every step is one (Build runs each through RunPart under the step's name),
// and a step may cut its work into finer parts of its own ("art/Creeps",
// "stamp/Data/Texts/Game.tvklocalizedtexts"). While a part runs, the record
// sees every file opened under the sources folder and under Data (the
// kernel's inotify tells): a file the part writes is its output; a file it
// only reads, and a folder it lists, is its input. The next build skips a part
// when
// - the record holds it, from a build by the same executable out of the same
//   sources folder;
// - it held no finer part (a part that holds parts always runs, so that each
//   of them decides for itself);
// - every input reads as it did (the same size and time, else the same
//   bytes; a folder, the same names);
// - every output is still there as written.
// A skipped part's outputs stay and its notes (NoteSource, SourcePlace.h) are
// made again. A part that runs has its outputs of the last build deleted
// first, then is recorded anew; a part that fails leaves none of the files it
// wrote and is not recorded, so the next build runs it whole. At the end of a build that succeeded, a file of
// Data that no part wrote or kept is deleted (the file of a kind removed from
// the tables). Without a usable record (a first build, another executable or
// sources folder, no inotify), Data is emptied and every part runs: the
// output is the same bytes either way.
//
// What a step's author keeps in mind:
// - A part's output depends only on the files it reads and the tool's code.
//   A source kept in memory from an earlier read (Kinds::GetKindTables reads
//   the tables once a run) is named with NoteInput by every part that uses it;
//   so is a file outside the sources and Data (the system's font faces).
// - One part writes a file; a file written by two parts fails the build.
// - A part reads from Data only what parts before it wrote (a folder of Data
//   it lists counts only their files). A file it only looks for
//   (std::filesystem::exists) is not an input: what such a test decides must
//   not change its output.
// - Names are unique within a build.
//
//     bool BuildArt(const SContentBuild& _Build)
//     {
//         for (const auto& [strName, pFunction] : Art::GetRegisteredFamilies())
//             if (!RunPart("art/" + strName, [&] { return Art::Build(pFunction(), ...); }))
//                 return false;
//         return true;
//     }
//
// To rebuild everything, delete the output's Data folder (or the record).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine
{
class CResourceHandle;
}

namespace Tools
{
class CPartRecord
{
public:
    // The record's file in the output folder.
    static constexpr const char* RecordFileName = "content_build.record";

    // Reads the record of the last build into _Output from _Sources (both
    // absolute), when there is one this executable made from these sources.
    CPartRecord(const std::filesystem::path& _Sources, const std::filesystem::path& _Output);
    // A record of checks over the output's Data (the lint's, StepLint.cpp),
    // kept in the file of that name beside Data: its parts read Data and
    // write nothing, so a folder of Data they list counts by all its names.
    // No sources are watched.
    CPartRecord(const std::filesystem::path& _Output, const char* _pRecordFile);
    ~CPartRecord();
    CPartRecord(const CPartRecord&) = delete;
    CPartRecord& operator=(const CPartRecord&) = delete;

    // True when the last build's Data can be kept: its record is usable and
    // the files can be watched. False: the caller empties Data (every part runs).
    bool KeepsData() const;
    // Becomes the active record (RunPart, NoteInput) and starts watching the
    // sources and Data, which must exist. False when they cannot be watched:
    // the build then runs every part without a record.
    bool Start();
    // After the last part: deletes the files of Data that no part of this
    // build wrote or kept (the master file aside), and the folders left empty.
    void Sweep();
    // Stops being the active record and writes it: the parts of this build
    // and, after a failure (_bBuilt false), those of the last build that this
    // one did not reach.
    void Finish(bool _bBuilt);

    // The parts of this build that could be skipped (they hold no finer part)
    // and, of them, the ones that ran.
    int GetClosedPartCount() const { return m_iClosedParts; }
    int GetRunPartCount() const { return m_iRunParts; }
    // The names of the parts that ran (holding no finer part), in order.
    const std::vector<std::string>& GetRunParts() const { return m_RunParts; }

    // The record active while a build runs, or null.
    static CPartRecord* GetActive();

    struct SInput
    {
        // 'S' under the sources, 'O' under the output folder, 'A' absolute.
        char m_cRoot = 'S';
        bool m_bFolder = false;
        std::string m_strPath;
        uint64_t m_uSize = 0;
        int64_t m_iTime = 0;
        uint64_t m_uHash = 0;
    };
    struct SOutput
    {
        // "Data/...".
        std::string m_strPath;
        uint64_t m_uSize = 0;
        int64_t m_iTime = 0;
    };
    struct SNote
    {
        std::string m_strBuilt;
        std::string m_strSource;
        int m_iLine = 0;
    };
    struct SPart
    {
        std::string m_strName;
        // It held finer parts: it always runs.
        bool m_bOpen = false;
        std::vector<SInput> m_Inputs;
        std::vector<SOutput> m_Outputs;
        std::vector<SNote> m_Notes;
    };

private:
    friend bool RunPart(const std::string& _strName, const std::function<bool()>& _Work);
    friend void NoteInput(const std::filesystem::path& _Path);
    friend void OnNoteSource(const std::string& _strBuilt, const std::string& _strSource, int _iLine);

    // A part running, with what its running time has seen so far.
    struct SRun
    {
        std::string m_strName;
        bool m_bOpen = false;
        // The watches lost events: the part is not recorded.
        bool m_bLost = false;
        std::set<std::string> m_Read;
        std::set<std::string> m_Listed;
        std::set<std::string> m_Written;
        // Absolute, as native text.
        std::set<std::string> m_Noted;
        std::vector<SNote> m_Notes;
    };

    bool Read();
    void Write() const;
    bool IsUpToDate(const SPart& _Part);
    void Keep(const SPart& _Part);
    // Deletes the part's outputs that no other part of this build owns.
    void DeleteOutputs(const SPart& _Part);
    // A part failed: the files it wrote are deleted (those another part of
    // this build owns aside), so that no half of its work outlives it and the
    // next build makes all of it again.
    void Abandon(const SRun& _Run);
    // Gives what the watches saw since the last call to the innermost running part.
    void Flush();
    void Watch(const std::string& _strFolder);
    // Records the run (false: two parts write one file, told on stderr).
    bool Record(SRun& _Run);
    // The input of the part as it is now; false when it is not there.
    bool DescribeInput(const std::string& _strPart, char _cRoot, const std::string& _strPath, bool _bFolder,
                       SInput& _Input);
    std::filesystem::path Resolve(char _cRoot, const std::string& _strPath) const;
    // Whether the path is a folder (a record of checks asks once a path).
    bool IsFolder(const std::filesystem::path& _Path);

    std::filesystem::path m_Sources;
    std::filesystem::path m_Output;
    std::string m_strRecordFile = RecordFileName;
    // A record of checks: Data is only read.
    bool m_bChecks = false;
    std::string m_strTool;
    bool m_bUsable = false;
    int m_iWatch = -1;
    // Watch descriptor to the folder it watches ("S:Art", "O:Data/Actors").
    std::map<int, std::string> m_Watches;
    std::set<std::string> m_Watched;
    // The last build's parts, and this one's.
    std::map<std::string, SPart> m_Last;
    std::map<std::string, SPart> m_Parts;
    // Output to the part of this build that wrote or kept it.
    std::map<std::string, std::string> m_Owners;
    std::vector<std::unique_ptr<SRun>> m_Stack;
    // Hashes of files already read this build, by (size, time).
    std::map<std::string, SInput> m_Described;
    std::map<std::string, bool> m_Folders;
    // When the last build's record was written.
    int64_t m_iRecordTime = 0;
    int m_iClosedParts = 0;
    int m_iRunParts = 0;
    std::vector<std::string> m_RunParts;
    bool m_bFailed = false;
};

// The running executable's size and time ("" when unknown): another build of
// the tool is another tool.
std::string ToolIdentity();

// Runs the work as a part of the build (see above): skipped when the active
// record shows it up to date, else run and recorded. Without an active
// record, the work just runs. False when the work fails (or two parts write
// one file).
bool RunPart(const std::string& _strName, const std::function<bool()>& _Work);

// Keeps the resource loaded until the innermost running part ends, so that
// what the part loads again (a family's picture, under each kind's rig) is
// answered from memory: a part sees every file it uses opened once. Nothing
// without a running part.
void KeepWhilePartRuns(const Engine::CResourceHandle& _Handle);

// The running part uses the file without reading it now (a table read once a
// run and kept), or a file outside the sources and Data (the system's font
// faces, the play files). A folder counts by the names it lists. Nothing
// without a running part.
void NoteInput(const std::filesystem::path& _Path);

// SourcePlace's NoteSource tells the running part (its notes are made again
// when it is skipped).
void OnNoteSource(const std::string& _strBuilt, const std::string& _strSource, int _iLine);
} // namespace Tools
