{ Free Pascal's TBufDataset on the rows of LumoSortBench: sorting by IndexFieldNames on a string key
  and on an integer key, and a Locate of the last row. Prints "Baseline/<name> <nanoseconds>". }
program SortBufDataset;

{$mode objfpc}{$H+}

uses
  SysUtils, DB, BufDataset, Linux, UnixType;

var
  Seed: QWord;

function NextRandom: QWord;
begin
  Seed := Seed xor (Seed shl 13);
  Seed := Seed xor (Seed shr 7);
  Seed := Seed xor (Seed shl 17);
  Result := Seed;
end;

function NowNs: Int64;
var
  T: TTimeSpec;
begin
  clock_gettime(CLOCK_MONOTONIC, @T);
  Result := Int64(T.tv_sec) * 1000000000 + T.tv_nsec;
end;

{ The keys 0..Count-1 in the benchmark's shuffled order. }
function ShuffledKeys(Count: Integer): specialize TArray<Integer>;
var
  I, J, T: Integer;
begin
  SetLength(Result, Count);
  for I := 0 to Count - 1 do Result[I] := I;
  Seed := 88172645463325252;
  for I := Count - 1 downto 1 do
  begin
    J := NextRandom mod QWord(I + 1);
    T := Result[I]; Result[I] := Result[J]; Result[J] := T;
  end;
end;

function MakeRows(Count: Integer): TBufDataset;
var
  Keys: specialize TArray<Integer>;
  I: Integer;
begin
  Keys := ShuffledKeys(Count);
  Result := TBufDataset.Create(nil);
  Result.FieldDefs.Add('Id', ftInteger);
  Result.FieldDefs.Add('Name', ftString, 20);
  Result.CreateDataset;
  Result.DisableControls;
  for I := 0 to Count - 1 do
  begin
    Result.Append;
    Result.Fields[0].AsInteger := Keys[I];
    Result.Fields[1].AsString := 'Name' + IntToStr(Keys[I]);
    Result.Post;
    { Every post adds to the change log, which a post searches: merged now and then, loading stays
      linear. }
    if I mod 1000 = 0 then Result.MergeChangeLog;
  end;
  Result.EnableControls;
end;

procedure Report(const Name: string; Ns: Int64);
begin
  WriteLn('Baseline/', Name, ' ', Ns);
  Flush(Output);
end;

procedure Measure(Count: Integer);
var
  Data: TBufDataset;
  Start: Int64;
  LastId: Integer;
begin
  Data := MakeRows(Count);
  try
    Start := NowNs;
    Data.IndexFieldNames := 'Name';
    Report(Format('SortByStringKey/%d/BufDataset', [Count]), NowNs - Start);
    Data.IndexFieldNames := '';
    Start := NowNs;
    Data.IndexFieldNames := 'Id';
    Report(Format('SortByIntegerKey/%d/BufDataset', [Count]), NowNs - Start);
    Data.IndexFieldNames := '';
    Data.Last;
    LastId := Data.FieldByName('Id').AsInteger;
    Data.First;
    Start := NowNs;
    if not Data.Locate('Id', LastId, []) then Halt(1);
    Report(Format('LocateLastRowByIntegerKey/%d/BufDataset', [Count]), NowNs - Start);
  finally
    Data.Free;
  end;
end;

begin
  Measure(100000);
  Measure(1000000);
end.
