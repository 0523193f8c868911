#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// The 525 unit suffixes of the short number forms, by power of one thousand: "", "K", "M", "B",
/// "T", then "aa" … "tz" (row 14 is "aj " with a trailing space). One instance, made on first use.
class UnitsHelper {
public:
    /// Number of rows (indices 0 to 524).
    static constexpr int RowNum = 525;

    /// The instance; the first call creates it and fills the table.
    static UnitsHelper& GetInstace();

    /// The suffix for an index, or nothing outside 0..RowNum-1.
    std::optional<std::string_view> GetUnit(int key) const;
    /// The suffix for an index given as plain decimal text ("14"), or nothing for any other key.
    std::optional<std::string_view> GetUnit(std::string_view key) const;

    /// (Re)builds the table with its rows in index order.
    void InitData();

    /// Suffix by the decimal text of its index ("0" … "524"); filled by InitData.
    std::unordered_map<std::string, std::string> unitsDic;

private:
    UnitsHelper();
    // The same rows by index, so that formatting needs no text key per lookup.
    std::vector<std::string> _byIndex;
};
