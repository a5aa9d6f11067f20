/*
 * Names the scalar types of records, their enumerations, and the identifiers under which
 * enumeration values are streamed. Enum fields travel through descriptors as ordinals, and
 * EnumName turns an ordinal back into its identifier by indexing its table. Each table must
 * therefore list its names in declaration order; every enumeration here has exactly one name per
 * enumerator.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace karvelo {

// Scalar types of the record. Text is UTF-8 bytes; dates are days since
// 1899-12-30 with the time as the fraction, 0 meaning "not set".
using String = std::string;
using Integer = int32_t;
using Int64 = int64_t; // sizes and byte counts
using Word = uint16_t;
using Cardinal = uint32_t;
using Boolean = bool;
using TDateTime = double;
using TColor = int32_t; // red in the low byte
using TStringList = std::vector<std::string>;

// Record fields are value-initialized, so a new record is tskNothing; IsSearch and IsTransfer
// group these values.
enum class TTaskType { tskNothing, tskUpload, tskDownload, tskSearch, tskMP3Search, tskZip };
enum class TStanURL { stReady, stRunning, stWaiting, stError };
enum class TProtocol { prHttp, prFtp };
enum class TOverwrite { ovResume, ovDelete, ovRename };
enum class TOnConnectionFail { failResume, failReconnect, failUpload };
// tmMin is ordinal 0 and tmMonth 4, so an ordinal of 2 read back becomes tmDay.
enum class TTimeUnit { tmMin, tmHour, tmDay, tmWeek, tmMonth };
enum class TStart { startPlay, startNowAll, startAt };
enum class TStartPrevious { spAuto, spAsk, spDontRun };
// TOptions::EarliestSearch treats a search task with any value except ExactSearch as using
// FTP-search engines only.
enum class TSearchType {
    InsensitiveSubstringSearch,
    SensitiveSubstringSearch,
    CaseInsensitiveGlobSearch,
    CaseSensitiveGlobSearch,
    RegularExpressionSearch,
    ExactSearch,
    Navigate,
    CaseInsensitiveSubstringMatch,
    CaseSensitiveSubstringMatch,
    CaseInsensitiveGlobMatch,
    CaseSensitiveGlobMatch,
    RegularExpressionMatch
};
enum class TSortSearchBy { srtNothing, srtHostPath, srtDateHostPath, srtSizeDate };
// seFtpSearch marks the engines those searches use; a new search or server entry starts as seUser.
enum class TServerType { seUser, seFtpSearch, seAltavista, seInfosek, seMagellan, seEuroseek };
enum class TMyFileType { ftPng, ftJpg, ftGif, ftZip, ftJpg2000, ftBmp, ftEmf, ftNone };
enum class TResizeType { rtNO, rtTriangle, rtHermite, rtBell, rtBSpline, rtLanczos, rtMitchel };
enum class TFtpConnectionType { ftpDirect, ftpProxy, ftpSocks4, ftpSocks4A, ftpSocks5 };
enum class TThreadPriority {
    tpIdle,
    tpLowest,
    tpLower,
    tpNormal,
    tpHigher,
    tpHighest,
    tpTimeCritical
};

// The identifiers under which enumeration values are streamed, in ordinal
// order.
template <class E> struct EnumNames;

// Specializes EnumNames for E with a constexpr array of the given strings, so the array length is
// the count of names.
#define KARVELO_ENUM_NAMES(E, ...)                                                                 \
    template <> struct EnumNames<E> { static constexpr std::string_view names[] = {__VA_ARGS__}; };

// An added enumerator needs its name at the same position here.
KARVELO_ENUM_NAMES(TTaskType, "tskNothing", "tskUpload", "tskDownload", "tskSearch", "tskMP3Search",
                   "tskZip")
KARVELO_ENUM_NAMES(TStanURL, "stReady", "stRunning", "stWaiting", "stError")
KARVELO_ENUM_NAMES(TProtocol, "prHttp", "prFtp")
KARVELO_ENUM_NAMES(TOverwrite, "ovResume", "ovDelete", "ovRename")
KARVELO_ENUM_NAMES(TOnConnectionFail, "failResume", "failReconnect", "failUpload")
KARVELO_ENUM_NAMES(TTimeUnit, "tmMin", "tmHour", "tmDay", "tmWeek", "tmMonth")
KARVELO_ENUM_NAMES(TStart, "startPlay", "startNowAll", "startAt")
KARVELO_ENUM_NAMES(TStartPrevious, "spAuto", "spAsk", "spDontRun")
KARVELO_ENUM_NAMES(TSearchType, "InsensitiveSubstringSearch", "SensitiveSubstringSearch",
                   "CaseInsensitiveGlobSearch", "CaseSensitiveGlobSearch",
                   "RegularExpressionSearch", "ExactSearch", "Navigate",
                   "CaseInsensitiveSubstringMatch", "CaseSensitiveSubstringMatch",
                   "CaseInsensitiveGlobMatch", "CaseSensitiveGlobMatch", "RegularExpressionMatch")
KARVELO_ENUM_NAMES(TSortSearchBy, "srtNothing", "srtHostPath", "srtDateHostPath", "srtSizeDate")
KARVELO_ENUM_NAMES(TServerType, "seUser", "seFtpSearch", "seAltavista", "seInfosek", "seMagellan",
                   "seEuroseek")
KARVELO_ENUM_NAMES(TMyFileType, "ftPng", "ftJpg", "ftGif", "ftZip", "ftJpg2000", "ftBmp", "ftEmf",
                   "ftNone")
KARVELO_ENUM_NAMES(TResizeType, "rtNO", "rtTriangle", "rtHermite", "rtBell", "rtBSpline",
                   "rtLanczos", "rtMitchel")
KARVELO_ENUM_NAMES(TFtpConnectionType, "ftpDirect", "ftpProxy", "ftpSocks4", "ftpSocks4A",
                   "ftpSocks5")
KARVELO_ENUM_NAMES(TThreadPriority, "tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher",
                   "tpHighest", "tpTimeCritical")

#undef KARVELO_ENUM_NAMES

template <class E> constexpr std::string_view EnumName(E value) {
    // Example: EnumName(TProtocol::prFtp) takes ordinal 1 and returns "prFtp".
    return EnumNames<E>::names[static_cast<size_t>(value)];
}

} // namespace karvelo
