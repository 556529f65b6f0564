#pragma once
// Folder codes of the project file's REF entries: "*APP*" the program folder, "*CWD*" the
// current folder, "*PRJ*" the project folder. A coded value is the code, '/', and a file name;
// a bare code stands for the folder itself.
#include <string>

// The path a stored REF value stands for. A relative value is taken inside the project folder;
// an unknown code and an absolute path come back unchanged.
std::string ResolveRefPath(const std::string& value, const std::string& projectFolder);

// The text to store for a path: coded when the path is one of the three folders or lies
// directly in one of them, the path itself otherwise; always with forward slashes.
std::string EncodeRefPath(const std::string& path, const std::string& projectFolder);
