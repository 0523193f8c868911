#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/config/ConfigBeans.h"

/// A designer CSV that cannot become a table; the message starts with "file:line: ".
class ConfigCsvError : public std::runtime_error {
public:
    explicit ConfigCsvError(const std::string& message) : std::runtime_error(message) {}
};

/// Reads the designer CSVs of the configuration tables. A file is a header row naming the
/// record's fields in their order, then one row per record; fields are separated by commas,
/// blanks around a field are ignored, empty lines and lines starting with "#" are skipped.
/// Every row's ID must equal its position, decimal texts are digits without leading zeros.
class ConfigCsv {
public:
    /// The rows of the file; throws ConfigCsvError naming the file and line of the first fault.
    template <class T>
    static std::vector<T> Read(std::string_view text, std::string_view file);
};

template <>
std::vector<MapBean> ConfigCsv::Read<MapBean>(std::string_view text, std::string_view file);
template <>
std::vector<AtkPowerBean> ConfigCsv::Read<AtkPowerBean>(std::string_view text, std::string_view file);
template <>
std::vector<AtkSpdBean> ConfigCsv::Read<AtkSpdBean>(std::string_view text, std::string_view file);
template <>
std::vector<AtkNumBean> ConfigCsv::Read<AtkNumBean>(std::string_view text, std::string_view file);
