// File tests and folder creation on system paths.
#pragma once

// Entries matching the pattern ('*' and '?' in its last component) that are
// not folders.
int CountMatchingFiles(const char* pattern);
bool FileExists(const char* pattern);
// Makes every folder along a backslash path; true when all exist afterwards.
// Paths of 520 characters or more are refused before anything is made.
bool MakeDirectories(const char* path);
