#pragma once

#include <cstddef>

// The JavaScript side of the browser's services (services.js). Names are
// UTF-8. Byte buffers handed back are allocated with malloc and become the
// caller's, who frees them. The functions marked "suspends" wait for the
// browser (its storage, its lock across tabs, the file chooser) and are
// listed in -sASYNCIFY_IMPORTS; while one waits, another refuses at once.
// NOLINTBEGIN(readability-identifier-naming): the JavaScript library's names,
// in the C style of the imports a WebAssembly module declares.
extern "C" {

// Error codes of the file functions, as FileError numbers them.
// 0 none, 1 not found, 2 not a file, 3 access denied, 4 too large, 5 I/O error.

// Suspends. Reads the file `name` (a bare name), at most `maxBytes` bytes,
// into a new buffer (*data may stay null for an empty file).
int velmo_file_read(const char* name, std::size_t maxBytes, char** data, std::size_t* size);

// Suspends. Replaces the stored file `name` with `size` bytes, in one step:
// on failure (storage full) the old content stays.
int velmo_file_replace(const char* name, const char* data, std::size_t size);

// Suspends. Takes the lock named after `name`, shared by every tab of the
// page's origin, waiting at most `waitMs`. Returns its handle (> 0), 0 where
// the browser has no locks, -1 when another tab held it all that time.
int velmo_lock_acquire(const char* name, int waitMs);

// Releases a lock taken by velmo_lock_acquire.
void velmo_lock_release(int handle);

// The names of the files in the game's folder, one per line, in a new
// NUL-terminated buffer.
char* velmo_files_list();

// The stored setting under `key`, in a new NUL-terminated buffer, or null.
char* velmo_setting_get(const char* key);
void velmo_setting_set(const char* key, const char* value);

// Sounds the beep, restarting one that still sounds.
void velmo_beep();

// The bytes of the music file `name` (a bare name) in a new buffer, or null
// when there is none: the player's chosen music when there is one, else the
// file beside the page.
char* velmo_music_file(const char* name, std::size_t* size);

// The synthesizer in the page: takes a song (copied) and its length in
// seconds, plays it from where it stands, stops it (silencing its notes),
// goes back to its start, or drops it.
void velmo_music_load(const char* data, std::size_t size, double seconds);
// A song (copied) of that length that a later load will name: the page may
// get it ready meanwhile.
void velmo_music_prepare(const char* data, std::size_t size, double seconds);
void velmo_music_play();
void velmo_music_stop();
void velmo_music_rewind();
void velmo_music_close();
// A status query reached the open song: the game polls once a second of its
// own time, so the page can tell its time from the wall clock's.
void velmo_music_polled();

}  // extern "C"
// NOLINTEND(readability-identifier-naming)
