{ Free Pascal's TBufDataset on the rows of LumoPacketBench: writing them as comma-separated text
  line by line into a file, and reading that file line by line into an empty dataset.
  The change log is merged after every post: without that each post searches the whole log and
  the dataset fills in quadratic time. Prints "Baseline/<name> <nanoseconds>". }
program PacketBufDataset;

{$mode objfpc}{$H+}

uses
  SysUtils, Classes, DB, BufDataset, Linux, UnixType;

function NowNs: Int64;
var
  T: TTimeSpec;
begin
  clock_gettime(CLOCK_MONOTONIC, @T);
  Result := Int64(T.tv_sec) * 1000000000 + T.tv_nsec;
end;

function EmptyRows: TBufDataset;
begin
  Result := TBufDataset.Create(nil);
  Result.FieldDefs.Add('Id', ftInteger);
  Result.FieldDefs.Add('Name', ftString, 20);
  Result.FieldDefs.Add('Amount', ftFloat);
  Result.FieldDefs.Add('Day', ftDate);
  Result.CreateDataset;
end;

function MakeRows(Count: Integer): TBufDataset;
var
  I: Integer;
begin
  Result := EmptyRows;
  Result.DisableControls;
  for I := 0 to Count - 1 do
  begin
    Result.AppendRecord([I + 1, 'Name ' + IntToStr(I), (I mod 100000) / 100.0,
      EncodeDate(2020, 1, 1) + (I mod 3650)]);
    Result.MergeChangeLog;
  end;
  Result.EnableControls;
end;

procedure Report(const Name: string; Ns: Int64);
begin
  WriteLn('Baseline/', Name, ' ', Ns);
end;

procedure WriteRows(Data: TBufDataset; const Path: string);
var
  F: TextFile;
  I: Integer;
  Line: string;
begin
  AssignFile(F, Path);
  Rewrite(F);
  WriteLn(F, 'Id,Name,Amount,Day');
  Data.DisableControls;
  Data.First;
  while not Data.EOF do
  begin
    Line := Data.Fields[0].AsString;
    for I := 1 to Data.Fields.Count - 1 do Line := Line + ',' + Data.Fields[I].AsString;
    WriteLn(F, Line);
    Data.Next;
  end;
  Data.EnableControls;
  CloseFile(F);
end;

procedure ReadRows(Data: TBufDataset; const Path: string);
var
  F: TextFile;
  Line: string;
  I, Start, Stop: Integer;
begin
  AssignFile(F, Path);
  Reset(F);
  ReadLn(F, Line);
  Data.DisableControls;
  while not EOF(F) do
  begin
    ReadLn(F, Line);
    Data.Append;
    Start := 1;
    for I := 0 to Data.Fields.Count - 1 do
    begin
      Stop := Start;
      while (Stop <= Length(Line)) and (Line[Stop] <> ',') do Inc(Stop);
      Data.Fields[I].AsString := Copy(Line, Start, Stop - Start);
      Start := Stop + 1;
    end;
    Data.Post;
    Data.MergeChangeLog;
  end;
  Data.EnableControls;
  CloseFile(F);
end;

procedure Measure(Count: Integer; const Folder: string);
var
  Data, Loaded: TBufDataset;
  Start: Int64;
  Path: string;
begin
  Path := Folder + '/rows.csv';
  Data := MakeRows(Count);
  try
    Start := NowNs;
    WriteRows(Data, Path);
    Report(Format('SaveToFile/%d/BufDataset', [Count]), NowNs - Start);
  finally
    Data.Free;
  end;
  Loaded := EmptyRows;
  try
    Start := NowNs;
    ReadRows(Loaded, Path);
    Report(Format('LoadFromFile/%d/BufDataset', [Count]), NowNs - Start);
    if Loaded.RecordCount <> Count then Halt(1);
  finally
    Loaded.Free;
  end;
end;

begin
  DefaultFormatSettings.DecimalSeparator := '.';
  DefaultFormatSettings.DateSeparator := '-';
  DefaultFormatSettings.ShortDateFormat := 'yyyy-mm-dd';
  Measure(100000, ParamStr(1));
  Measure(1000000, ParamStr(1));
end.
