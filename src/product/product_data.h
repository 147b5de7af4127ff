// The product's data in one place: its texts, the names the installation
// gives and keeps, its record in the registry and its program group. The
// installation and the setup program read them from here.
#pragma once

// --- texts ---

// The product name is not stored on its own: the backdrop title and the
// success box's caption take it as the first ProductNameLength characters of
// the success message.
constexpr const char SuccessMessage[] = "QV Tarnivole has been successfully installed.";
constexpr int ProductNameLength = 12;  // "QV Tarnivole"
constexpr const char VersionPrefix[] = "  V.";
constexpr const char VersionNumber[] = "2.21";

// --- installed files ---

// The settings file is kept when the user already has one: exact name, with
// no directory part, case counting.
constexpr const char SettingsFileName[] = "TARNZIP.SET";
// The product's program, which the program group's item starts.
constexpr const char ProgramFileName[] = "QVTX.EXE";

// The uninstaller and the list of what it removes, written into the target
// by every installation (8.3 names, which every Windows shows as they are).
constexpr const char UninstallerFileName[] = "UNINSTAL.EXE";
constexpr const char RemovalListFileName[] = "UNINSTAL.LST";

// --- the proposed and recorded directory ---

constexpr const char RecordKey[] = "Software\\Tarnivole";
constexpr const char RecordValue[] = "Dir";
constexpr const char GermanProgramsFolder[] = "Programme";
constexpr const char ProgramsFolder[] = "Program Files";
constexpr const char ProductFolder[] = "Tarnivole";

// The entry of Programs and Features (Add/Remove Programs), per user as the record is.
constexpr const char UninstallKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnivole";

// --- the Program Manager group ---

constexpr const char GroupName[] = "Tarnivole";  // group and item name
