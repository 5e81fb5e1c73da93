// Start-up and Config.ini: the log restarted, the settings read, the data files checked and
// every component brought up in a fixed order; at the end, the settings written back.
#pragma once

#include <string>

// A failing step asks the application to end and the later steps do not run. File
// arguments are relative to GamePath.
void EngineStartup(const std::string& dllName, const std::string& mainPack, const std::string& modelsPack,
                   const std::string& objectsPack, const std::string& effectsPack,
                   const std::string& soundPack, const std::string& smallFontFile,
                   const std::string& bigFontFile, int width, int height, bool fullScreenDefault);

// Every setting from Config.ini into its global, as the start-up reads them when the file exists;
// returns whether to run full screen.
bool ReadSettings();

// The value of Key in Section of Config.ini, "0" for a missing key.
std::string ReadConfigValue(const std::string& section, const std::string& key);

// Every setting into Config.ini, in the order a first run writes them.
void WriteConfig();

// The box text of a renderer or device failure R.
std::string DirectXErrorText(int result);
std::string VideoDeviceErrorText(int result);
