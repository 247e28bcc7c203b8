#pragma once

// Writes a "tvklocalizedtexts" file (text header, then the text tree of one
// localized-text section) for the localizer's tests.

#include "engine/resources/LocalizedTexts.h"
#include "engine/resources/ResourceHeader.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/TvkDocument.h"
#include "foundation/Buffer.h"
#include "foundation/CRC32.h"
#include "foundation/StreamWriter.h"

#include <fstream>
#include <string>
#include <vector>

namespace LocalizerTest
{
// The text tree of the section, as a file's data.
inline std::string SectionText(const std::vector<Engine::CLocalizedTextEntry>& _Texts,
                               const std::vector<Engine::CLocalizedResourceEntry>& _Resources = {})
{
    Engine::CTvkDocument document;
    Engine::WriteLocalizedTexts(*document.GetRoot(), _Texts, _Resources);
    Base::CBuffer buffer;
    {
        Base::CStreamWriter writer(buffer);
        document.Write(writer);
    }
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

// The whole file: the text header over the data, then the data.
inline void WriteTextsFile(const std::string& _strPath, const std::string& _strData)
{
    Engine::CResourceInfo info(Engine::ResourceEncoding::Text, "tvk", "localizedtexts", 1, true, nullptr,
                               nullptr);
    Engine::CResourceHeader header;
    header.Fill(info);
    header.SetDataLength(uint32_t(_strData.size()));
    header.SetDataCRC(Base::CCRC32(_strData.data(), uint32_t(_strData.size())));
    Base::CBuffer buffer;
    {
        Base::CStreamWriter writer(buffer);
        header.Write(writer);
    }
    std::ofstream file(_strPath, std::ios::binary);
    file.write(reinterpret_cast<const char*>(buffer.GetData()), std::streamsize(buffer.GetSize()));
    file.write(_strData.data(), std::streamsize(_strData.size()));
}
} // namespace LocalizerTest
