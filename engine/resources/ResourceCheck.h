#pragma once

// Engine::ResourceCheck: how strictly a resource file is checked when it is opened.
//   None          no check (the "-unsafe" switch); the header CRC is not checked either.
//   DataCRC       the header CRC is checked, and the data's CRC-32 must equal the header's data CRC.
//   UseMasterFile as DataCRC, and the master file's CRC for the path (when it lists the path) must
//                 equal the header's data CRC, or the whole file's CRC-32 for a file without header.

namespace Engine
{
namespace ResourceCheck
{
enum Type : int
{
    None = 0,
    DataCRC = 1,
    UseMasterFile = 2
};
}
} // namespace Engine
