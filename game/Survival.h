// The survival game's records: the table of each map, and the name entry of a new record.
#pragma once

#include <string>

void LoadRecords(const std::string& path);
void InsertRecord();
void DrawSurvivalRecords();

// The name box of a new record is open.
extern bool RecordNameEntry;

// The name entry back to its value at program start.
void ResetSurvival();
