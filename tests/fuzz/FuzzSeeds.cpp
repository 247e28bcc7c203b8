// Writes the generated seeds of a fuzz target, one file per seed:
//
//     fuzz_seeds <target> <source folder> <folder>
//
//   resource_header  headers written by the resource header's writer, text and
//                    binary, for the families' records and their flags, each
//                    before a small data part;
//   engine_formats,  the files of the default content's sources and of the
//   game_formats     test fixtures in those formats, and what the savers
//                    write of them and of the committed seeds
//                    (tests/fuzz/corpus/<target>/; a file with a resource
//                    header gives its data part);
//   gui_files        the content's instruction files and style sheets;
// Seeds of the text formats name their format with their root node (see
// LoaderFuzz.h).
//   master_file      tables written by the master file's saver, one of them
//                    listing the content's sources;
//   sound_files      short WAV files of each kind the decoder reads, and Ogg
//                    Vorbis files made by the content tools' encoder.

#include "tests/fuzz/FuzzApplication.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/LoaderFuzz.h"

#include "tools/sounds/OggVorbisEncoder.h"

#include "towerdefense/formats/ResourceRows.h"

#include "game/ResourceRows.h"

#include "engine/resources/MasterFileData.h"
#include "engine/resources/PvkMasterFileLoader.h"
#include "engine/resources/ResourceHeader.h"
#include "engine/resources/ResourceInfo.h"

#include "foundation/Buffer.h"
#include "foundation/CRC32.h"
#include "foundation/FileName.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Writes each seed to a file of its own, named by a running number: seed0, seed1 and so on, with
// an optional suffix such as ".wav". The folder must exist before the first Add; main creates it.
class CSeeds
{
public:
    explicit CSeeds(fs::path _Folder) : m_Folder(std::move(_Folder)) {}

    void Add(const std::string& _strBytes, const std::string& _strSuffix = "")
    {
        // The number grows with every call, so two seeds of one run never share a name. Binary
        // mode keeps the line ends and zero bytes as given.
        std::ofstream file(m_Folder / ("seed" + std::to_string(m_uCount++) + _strSuffix), std::ios::binary);
        file << _strBytes;
        // A file that could not be opened ends here too, since the stream is then already in its
        // failed state.
        if (!file)
            FuzzSupport::Abort("cannot write a seed");
    }
    void Add(const std::vector<uint8_t>& _Bytes, const std::string& _strSuffix = "")
    {
        Add(std::string(_Bytes.begin(), _Bytes.end()), _strSuffix);
    }
    size_t GetCount() const { return m_uCount; }

private:
    fs::path m_Folder;
    size_t m_uCount = 0;
};

// Reads the whole file unchanged. One that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& _Path)
{
    std::ifstream file(_Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The files under the folder (recursively), in name order; none when it is missing.
std::vector<fs::path> ListFiles(const fs::path& _Folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    if (!fs::is_directory(_Folder, error))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(_Folder, error))
        if (entry.is_regular_file(error))
            files.push_back(entry.path());
    // The directory iterator gives no fixed order. The seeds are numbered in the order of this
    // list, so sorting gives the same files the same numbers on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

// The extension without its dot, the form in which the formats are listed: "a.tvkskin" gives
// "tvkskin".
std::string ExtensionOf(const fs::path& _Path)
{
    const std::string strExtension = _Path.extension().string();
    // A name without an extension must skip the cut, because substr(1) throws on an empty string.
    return strExtension.empty() ? strExtension : strExtension.substr(1);
}

std::string Bytes(const Base::CBuffer& _Buffer)
{
    return FuzzSupport::ToString(_Buffer);
}

// The data part of a file that begins with a resource header, else the bytes.
std::string DataPart(const std::string& _strBytes)
{
    // A text shorter than two characters compares unequal and is returned whole.
    if (_strBytes.compare(0, 2, "ZK") != 0)
        return _strBytes;
    const Base::CBuffer file =
        FuzzSupport::ToBuffer(reinterpret_cast<const uint8_t*>(_strBytes.data()), _strBytes.size());
    Base::CStreamReader reader(file);
    Engine::CResourceHeader header(false);
    // Beginning with the two letters is not enough: when the header cannot be read, the bytes are
    // taken as plain data.
    if (!FuzzSupport::Attempt([&] { header.Read(reader); }))
        return _strBytes;
    Base::CBuffer data;
    // Reading the header has moved the reader to the data, so the length stored in the header cuts
    // out just that part.
    reader.ReadBuffer(data, header.GetDataLength());
    return Bytes(data);
}

// The content's files and the committed seeds in the target's formats, and
// what the formats' savers write of them.
void WriteFormatSeeds(CSeeds& _Seeds, const fs::path& _Source, const std::string& _strTarget,
                      const std::vector<std::string>& _Extensions)
{
    // Must come before the first load, because the loaders ask for the running application.
    FuzzSupport::CFuzzApplication::Get();
    // The comparison is exact, so an extension in capitals is not recognised.
    const auto isTargetFormat = [&](const fs::path& _Path)
    { return std::find(_Extensions.begin(), _Extensions.end(), ExtensionOf(_Path)) != _Extensions.end(); };
    // The content's sources and the test fixtures are seeds as they are; the
    // committed seeds replay from their own folder.
    std::vector<std::pair<fs::path, bool>> files;
    for (const fs::path& path : ListFiles(_Source / "tools/content/Data"))
        files.emplace_back(path, true);
    for (const fs::path& path : ListFiles(_Source / "tests/data"))
        files.emplace_back(path, true);
    for (const fs::path& path : ListFiles(_Source / "tests/fuzz/corpus" / _strTarget))
        files.emplace_back(path, false);

    // The flag tells whether the file itself becomes a seed. A content file or fixture can thus
    // give two seeds, itself and its saved form, while a committed seed gives at most the saved
    // form.
    for (const auto& [path, bAsItIs] : files)
    {
        if (!isTargetFormat(path))
            continue;
        const std::string strExtension = ExtensionOf(path);
        const std::string strData = DataPart(ReadBytes(path));
        if (bAsItIs)
            _Seeds.Add(LoaderFuzz::NameFormat(strData, strExtension));
        // Made anew for each file, so that nothing loaded for one is still there for the next. The
        // manager is declared second and is therefore destroyed first.
        FuzzSupport::CInput input;
        LoaderFuzz::CManager manager;
        // The rows of both game layers are registered whichever target is asked for; the extension
        // test above is what limits the formats.
        Game::RegisterLoaderRows(manager.Get(), Game::GetGameLayerLoaderRows());
        Game::RegisterSaverRows(manager.Get(), Game::GetGameLayerSaverRows());
        Game::RegisterLoaderRows(manager.Get(), TD::GetLoaderRows());
        Game::RegisterSaverRows(manager.Get(), TD::GetSaverRows());
        // The format is passed by its extension here, so the data goes in without the format name
        // that the seeds carry.
        const std::optional<std::string> written =
            LoaderFuzz::LoadAndSave(manager.Get(), strExtension, LoaderFuzz::NameFor(strExtension),
                                    reinterpret_cast<const uint8_t*>(strData.data()), strData.size());
        // No value means that nothing was written, and the file then adds no saved form.
        if (written)
            _Seeds.Add(LoaderFuzz::NameFormat(*written, strExtension));
    }
}

// Combines four records with three sets of flags into twelve seeds, each a header followed by its
// data part.
void WriteHeaderSeeds(CSeeds& _Seeds)
{
    struct SRecord
    {
        int m_iEncoding;
        const char* m_pFamily;
        const char* m_pType;
        // A std::string and not a plain pointer, since the binary records contain zero bytes.
        std::string m_strData;
    };
    // The binary records give their length explicitly: without the 16, the first would end at its
    // first zero byte, after 5 bytes.
    const SRecord Records[] = {
        {Engine::ResourceEncoding::Text, "tvk", "material", "ROOT \r\n{\r\n\tDiffuse a.png\r\n}\r\n"},
        {Engine::ResourceEncoding::Text, "tvk", "compositecontroller", ""},
        {Engine::ResourceEncoding::Binary, "pvk", "masterfile", std::string("CRCS\x08\0\0\0abcdefgh", 16)},
        {Engine::ResourceEncoding::Binary, "pvk", "vunsave", std::string("\x01\x02\0\x03", 4)},
    };
    for (const SRecord& record : Records)
    {
        // No flags, the length check alone, then the length check with the compression flag. The
        // data bytes are written unchanged in all three cases.
        for (const uint32_t uFlags : {0u, uint32_t(Engine::ResourceHeaderFlag::CheckDataLength),
                                      uint32_t(Engine::ResourceHeaderFlag::CheckDataLength |
                                               Engine::ResourceHeaderFlag::CompressedData)})
        {
            const Engine::CResourceInfo info(record.m_iEncoding, record.m_pFamily, record.m_pType, 3, true,
                                             nullptr, nullptr);
            const Base::CBuffer data = FuzzSupport::ToBuffer(
                reinterpret_cast<const uint8_t*>(record.m_strData.data()), record.m_strData.size());
            Engine::CResourceHeader header(false);
            // Fill comes first, so that the flags, length and checksum set after it are the ones
            // that get written.
            header.Fill(info);
            header.SetFlags(uFlags);
            header.SetDataLength(data.GetSize());
            // Length and checksum are taken from the same buffer that is written behind the
            // header, so the two parts agree.
            header.SetDataCRC(Base::CCRC32(data));
            Base::CBuffer file;
            {
                // The block ends the writer, after its flush, before the buffer is read for the
                // seed.
                Base::CStreamWriter writer(file);
                header.Write(writer);
                writer.Write(data);
                writer.Flush();
            }
            _Seeds.Add(Bytes(file));
        }
    }
}

// Saves three tables through the engine's own saver: an empty one, one with a single entry, and
// one with every file of the content's Data folder.
void WriteMasterFileSeeds(CSeeds& _Seeds, const fs::path& _Source)
{
    FuzzSupport::CInput input;
    LoaderFuzz::CManager manager;
    // Takes pairs of a path and the file's bytes; the table keeps a checksum of the bytes under
    // the path.
    const auto save = [&](const std::vector<std::pair<std::string, std::string>>& _Entries)
    {
        auto table = manager.Get().GetResource<Engine::CMasterFileData>("<seed>.pvkmasterfile");
        // Every call asks for the same resource name, so entries from an earlier call must not
        // stay in the table.
        table->Clear();
        for (const auto& [strPath, strBytes] : _Entries)
            table->Set(Base::CFileName(Base::CString(strPath)),
                       Base::CCRC32(FuzzSupport::ToBuffer(reinterpret_cast<const uint8_t*>(strBytes.data()),
                                                          strBytes.size())));
        Base::CBuffer written;
        {
            Base::CStreamWriter writer(written);
            Engine::CPvkMasterFileSaver().Save(table, writer);
            writer.Flush();
        }
        _Seeds.Add(Bytes(written));
    };
    save({});
    save({{"Data\\Params.tvkgameparams", "ROOT\r\n{\r\n}\r\n"}});
    std::vector<std::pair<std::string, std::string>> content;
    const fs::path root = _Source / "tools/content";
    for (const fs::path& path : ListFiles(root / "Data"))
    {
        // Paths are taken relative to the folder above Data and given backslashes, the form of the
        // entry written by hand above: tools/content/Data/x.png becomes Data\x.png.
        std::string strName = fs::relative(path, root).generic_string();
        std::replace(strName.begin(), strName.end(), '/', '\\');
        content.emplace_back(strName, ReadBytes(path));
    }
    save(content);
}

// Appends the low 16 bits with the low byte first, as WAV files store numbers: 0x1234 gives 34 12.
// Higher bits are dropped.
void Put16(std::string& _strBytes, uint32_t _uValue)
{
    _strBytes.push_back(char(_uValue & 0xFF));
    _strBytes.push_back(char((_uValue >> 8) & 0xFF));
}

void Put32(std::string& _strBytes, uint32_t _uValue)
{
    // Low half first, so that all four bytes end up in little-endian order: 0x12345678 gives 78 56
    // 34 12.
    Put16(_strBytes, _uValue & 0xFFFF);
    Put16(_strBytes, _uValue >> 16);
}

// Builds five small WAV files byte by byte and encodes two Ogg Vorbis files, one mono and one
// stereo. The samples are computed sine waves, so no sound file is needed as a source.
void WriteSoundSeeds(CSeeds& _Seeds)
{
    struct SWave
    {
        uint16_t m_uFormat;
        uint16_t m_uChannels;
        uint16_t m_uBits;
        // A "LIST" chunk before the samples, an odd-sized one, a "data" size
        // beyond the file.
        bool m_bList;
        // Has an effect only together with m_bList.
        bool m_bOdd;
        // The "data" chunk then declares 1000 bytes more than the file holds.
        bool m_bShortData;
    };
    const SWave Waves[] = {
        {1, 1, 8, false, false, false}, {1, 2, 16, false, false, false}, {0xFFFE, 1, 16, false, false, false},
        {1, 2, 8, true, true, false},   {1, 1, 16, true, false, true},
    };
    for (const SWave& wave : Waves)
    {
        const uint32_t uRate = 8000;
        // Bytes in one frame, all channels together: 2 channels of 16 bits give 4.
        const uint16_t uAlign = uint16_t(wave.m_uChannels * wave.m_uBits / 8);
        std::string strSamples;
        for (uint32_t uFrame = 0; uFrame < 40; ++uFrame)
            for (uint16_t uChannel = 0; uChannel < wave.m_uChannels; ++uChannel)
            {
                // The amplitude of 0.3 stays clear of clipping in both sample sizes, and the
                // channel number shifts the phase, so that left and right differ.
                const double fValue = 0.3 * std::sin(0.35 * uFrame + uChannel);
                // WAV stores 8-bit samples unsigned around 128, here from 90 to 166, but 16-bit
                // samples signed around 0.
                if (wave.m_uBits == 8)
                    strSamples.push_back(char(128 + std::lround(fValue * 127.0)));
                else
                    Put16(strSamples, uint16_t(int16_t(std::lround(fValue * 32767.0))));
            }
        std::string strFormat;
        Put16(strFormat, wave.m_uFormat);
        Put16(strFormat, wave.m_uChannels);
        Put32(strFormat, uRate);
        // Bytes per second: 8000 frames of 4 bytes make 32000.
        Put32(strFormat, uRate * uAlign);
        Put16(strFormat, uAlign);
        Put16(strFormat, wave.m_uBits);
        if (wave.m_uFormat == 0xFFFE)
        {
            // The extensible header: valid bits, channel mask, the PCM sub-format.
            Put16(strFormat, 22);
            // The 22 written before this counts the bytes that follow it: 2 for the valid bits, 4
            // for the mask and 16 for the sub-format. The whole format chunk is then 40 bytes
            // instead of 16.
            Put16(strFormat, wave.m_uBits);
            Put32(strFormat, 4);
            strFormat += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
        }
        std::string strChunks = "fmt ";
        Put32(strChunks, uint32_t(strFormat.size()));
        strChunks += strFormat;
        if (wave.m_bList)
        {
            const std::string strInfo = wave.m_bOdd ? "INFOISFT\x03\0\0\0ab" : "INFO";
            strChunks += "LIST";
            Put32(strChunks, uint32_t(strInfo.size()));
            // RIFF chunks start at even offsets, so an odd-sized one is followed by a zero byte
            // that its size field does not count. Without it a reader would look for the next
            // chunk one byte off.
            strChunks += strInfo + (strInfo.size() % 2 ? std::string(1, '\0') : std::string());
        }
        strChunks += "data";
        // For the last wave, 40 mono frames of 16 bits are 80 bytes, and the field says 1080.
        Put32(strChunks, uint32_t(strSamples.size()) + (wave.m_bShortData ? 1000 : 0));
        strChunks += strSamples;
        std::string strFile = "RIFF";
        // The RIFF size counts "WAVE" and the chunks but not the 8 bytes of "RIFF" and the size
        // itself. The first wave has 72 bytes of chunks, so the field says 76 and the file has 84
        // bytes.
        Put32(strFile, uint32_t(4 + strChunks.size()));
        _Seeds.Add(strFile + "WAVE" + strChunks, ".wav");
    }
    for (const int iChannels : {1, 2})
    {
        std::vector<float> samples;
        // Samples are interleaved, frame by frame: 600 floats for mono, 1200 for stereo.
        for (uint32_t uFrame = 0; uFrame < 600; ++uFrame)
            for (int iChannel = 0; iChannel < iChannels; ++iChannel)
                samples.push_back(float(0.3 * std::sin(0.2 * uFrame + iChannel)));
        const std::vector<uint8_t> bytes =
            Tools::EncodeOggVorbis(samples, iChannels, 8000, 0.0f, 7 + iChannels, "fuzz_seeds");
        // An empty result is the encoder's failure; stopping here keeps an empty file from passing
        // as a seed.
        if (bytes.empty())
            FuzzSupport::Abort("the Ogg Vorbis encoder refused a seed");
        _Seeds.Add(bytes, ".ogg");
    }
}
} // namespace

// Picks the writer by the target's name. Exit code 2 means a wrong call or an unknown target.
int main(int _iArgc, char** _ppArgv)
{
    if (_iArgc != 4)
    {
        std::fprintf(stderr, "usage: fuzz_seeds <target> <source folder> <folder>\n");
        return 2;
    }
    const std::string strTarget = _ppArgv[1];
    const fs::path source = _ppArgv[2];
    const fs::path folder = _ppArgv[3];
    std::error_code error;
    // The error is not looked at: an existing folder is fine, and one that could not be made stops
    // the program at the first Add.
    fs::create_directories(folder, error);
    CSeeds seeds(folder);
    if (strTarget == "resource_header")
        WriteHeaderSeeds(seeds);
    else if (strTarget == "engine_formats")
        WriteFormatSeeds(seeds, source, strTarget,
                         {"tvklocalizedtexts", "tvkanimation", "tvkskin", "tvkcompositecontroller",
                          "tvk2dcollision", "tvkfont", "tvkmaterial", "tvkvfx", "tvktrail", "tvkrtc",
                          "tvksoundmixdata", "pvkproj"});
    else if (strTarget == "game_formats")
        WriteFormatSeeds(seeds, source, strTarget,
                         {"tvkmodifier", "tvkgameparams", "tvkgameresourcepaths", "tvkprogression",
                          "tvkprogressionstep", "tvklevelinfo", "tvkbarn", "tvkship"});
    else if (strTarget == "gui_files")
    {
        // These files go out whole, with only their format named; no loader or saver runs on them,
        // so this target needs no application.
        for (const fs::path& path : ListFiles(source / "tools/content/Data"))
            if (ExtensionOf(path) == "tvkzkcci" || ExtensionOf(path) == "tvkzkiss")
                seeds.Add(LoaderFuzz::NameFormat(ReadBytes(path), ExtensionOf(path)));
    }
    else if (strTarget == "master_file")
        WriteMasterFileSeeds(seeds, source);
    else if (strTarget == "sound_files")
        WriteSoundSeeds(seeds);
    else
    {
        std::fprintf(stderr, "fuzz_seeds: no target %s\n", strTarget.c_str());
        return 2;
    }
    // The count shows when a source folder held nothing suitable, because a run without seeds
    // still ends with 0.
    std::printf("%zu seeds for %s\n", seeds.GetCount(), strTarget.c_str());
    return 0;
}
