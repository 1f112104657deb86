#pragma once

namespace velmo::mididevice::mcierror {

// Error codes returned by the command-string interface. They carry the
// numbers of the Windows multimedia interface so that a code reads the same
// on every platform; 0 is success.
inline constexpr unsigned kNone = 0;
inline constexpr unsigned kInvalidDeviceName = 263;  // no device open under that alias
inline constexpr unsigned kUnrecognizedKeyword = 259;
inline constexpr unsigned kUnrecognizedCommand = 261;
inline constexpr unsigned kMissingCommandString = 267;
inline constexpr unsigned kParamOverflow = 268;  // the reply does not fit the buffer
inline constexpr unsigned kMissingParameter = 273;
inline constexpr unsigned kUnsupportedFunction = 274;
inline constexpr unsigned kFileNotFound = 275;
inline constexpr unsigned kDeviceOpen = 265;      // another file is already open
inline constexpr unsigned kDuplicateAlias = 289;  // the alias is in use
inline constexpr unsigned kMissingDeviceName = 292;
inline constexpr unsigned kNoClosingQuote = 294;
inline constexpr unsigned kInvalidFile = 296;  // not a playable MIDI file
inline constexpr unsigned kFilenameRequired = 304;

}  // namespace velmo::mididevice::mcierror
