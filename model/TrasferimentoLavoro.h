#pragma once
// A job's family of files written under another name whole, or not at all.
//
// A job is every file of a directory whose name is the job's base name with any extension,
// letter case aside. Saving a job under another name (over another job the user agreed to
// replace, or naming the unnamed job), and making a new job over one, write several files,
// and are made one switch:
//  1. the new files are copied (or, for a new job, written) into a hidden staging directory
//     beside the target;
//  2. a journal there marks the copies complete ("pronto");
//  3. the target's own files are moved aside into the staging directory, then the new files
//     are moved in, each by one rename;
//  4. the journal marks the switch done ("fatto");
//  5. the old files, and the source's files when the job is moved, are removed, and so is the
//     staging directory.
// A failure before step 4 puts the target back as it was; an interruption before step 4 is
// rolled back, after it completed, by RecuperaTrasferimenti at the next start or before the
// directory is written again, which says in Italian what it did. Each step of the journal
// comes after what it relies on is on disk.
//
// What the recovery finds may not be the program's own (a job folder from elsewhere, a hand
// edit, a second running copy): a transfer holds a lock on its staging directory for its life,
// and a locked one is left alone; the journal names the staged files with their sizes and
// times, and the source's files only by plain names in the directory it lives in; links in a
// staging directory are removed as links, never followed. An area that does not agree with its
// journal and with the target's files (a name taken again since, a copy missing, a file
// nobody staged) is reported and left as it is; nothing outside its directory is ever removed
// on a journal's word.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FileDiLavoro {
    std::string percorso; // the file's path
    std::string coda;     // the part of its name after the base name: "" or ".EXT"
};

// The files of the job `base` in `cartella` (an empty directory is the current one), whatever
// the letter case of their names; temporaries of interrupted saves and directories are not
// the job's.
std::vector<FileDiLavoro> FileDelLavoro(const std::string& cartella, const std::string& base);

struct TrasferimentoLavoro {
    std::string cartellaOrigine;
    std::string baseOrigine;
    std::string cartellaDestinazione;
    std::string baseDestinazione;
    // The extension of each copy, given the source file's (with its point); the same when
    // not set.
    std::function<std::string(const std::string&)> estensione;
    // The source's files are removed once the target is whole (naming the unnamed job).
    bool sposta = false;
};

// Writes the job under the target name, replacing the target job's files whole. Throws
// platform::IoError; on a failure the target job is as it was and the source untouched. A
// target name that is no plain job name (a separator, "..", a point, a wildcard) is refused
// before anything is written.
void TrasferisciLavoro(const TrasferimentoLavoro& t);

// Makes a new job named `base` in `cartella` and puts it in place of the job of that name,
// replacing its files whole. `costruisci` writes the new job's files, named `base` with their
// extensions, into the directory it is given (a hidden staging directory beside the target,
// ending with '/'), and returns true; the files then replace the target's at one switch, as
// TrasferisciLavoro's copies do. When it returns false nothing is replaced and the result is
// false. When it throws, or a file operation fails, the target job is as it was and the
// exception goes on; an interruption is rolled back by RecuperaTrasferimenti.
bool CreaLavoroAlPosto(const std::string& cartella, const std::string& base,
                       const std::function<bool(const std::string& cartellaNuova)>& costruisci);

// Completes or rolls back the transfers interrupted in a directory; one Italian message for
// each. A transfer that cannot be recovered now (a file error) stays for a later try and its
// message says so.
std::vector<std::string> RecuperaTrasferimenti(const std::string& cartella);

// The lines of a journal, each without its end; nullopt when the last one has no end (a
// journal is written whole, so one cut short is no journal).
std::optional<std::vector<std::string_view>> RigheGiornale(std::string_view testo);

// The longest job name, in bytes of its file name, that every file of a job and the
// temporaries of its saves can take on the file systems the program runs on.
constexpr std::size_t LunghezzaMassimaNomeLavoro = 200;
