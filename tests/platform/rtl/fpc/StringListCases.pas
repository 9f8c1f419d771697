{ Prints how Free Pascal's TStringList splits and joins delimited text and reads name-value lines,
  for the cases that StringListTest.cpp checks. Run: fpc -l- -v0 StringListCases.pas && ./StringListCases
  Items are shown in angle brackets, one after the other. }
{$mode delphi}
program StringListCases;

uses Classes, SysUtils;

function Show(L: TStrings): string;
var I: Integer;
begin
  Result := IntToStr(L.Count) + ':';
  for I := 0 to L.Count - 1 do Result := Result + '<' + L[I] + '>';
end;

procedure Split(const Value: string; Strict: Boolean);
var L: TStringList;
begin
  L := TStringList.Create;
  try
    L.StrictDelimiter := Strict;
    L.DelimitedText := Value;
    WriteLn('split strict=', Strict, ' [', Value, '] ', Show(L));
  finally
    L.Free;
  end;
end;

procedure Join(const Items: array of string; Strict: Boolean);
var L: TStringList; S: string;
begin
  L := TStringList.Create;
  try
    L.StrictDelimiter := Strict;
    for S in Items do L.Add(S);
    WriteLn('join strict=', Strict, ' ', Show(L), ' [', L.DelimitedText, ']');
  finally
    L.Free;
  end;
end;

procedure NameValue(const Line: string);
var L: TStringList;
begin
  L := TStringList.Create;
  try
    L.Add(Line);
    WriteLn('line [', Line, '] name [', L.Names[0], '] value [', L.ValueFromIndex[0], ']');
    L.ValueFromIndex[0] := 'v';
    Write('  set v ', Show(L));
    L.ValueFromIndex[0] := '';
    WriteLn('  set empty ', Show(L));
  finally
    L.Free;
  end;
end;

procedure Values;
var L: TStringList;
begin
  L := TStringList.Create;
  try
    L.Add('A=1');
    L.Add('b=2');
    L.Add('=3');
    WriteLn('values B [', L.Values['B'], '] empty name [', L.Values[''], '] missing [', L.Values['x'], ']');
    L.Values['B'] := 'two';
    L.Values['C'] := '3';
    WriteLn('  after set ', Show(L));
    L.Values['A'] := '';
    WriteLn('  after set empty ', Show(L));
  finally
    L.Free;
  end;
end;

begin
  Split('', False);
  Split('   ', False);
  Split('   ', True);
  Split('a,b,c', False);
  Split(' a , b ,c ', False);
  Split(' a , b ,c ', True);
  Split('a b,c', False);
  Split('a b,c', True);
  Split(',a', False);
  Split('a,', False);
  Split('a, ', False);
  Split('a,,b', False);
  Split('a, ,b', False);
  Split('"a,b",c', False);
  Split('"a""b",c', False);
  Split('"a"b,c', False);
  Split('"abc', False);
  Split('""', False);
  Split('"x" , "y"', True);
  Join(['a', 'b'], False);
  Join(['a b', 'c'], False);
  Join(['a b', 'c'], True);
  Join(['a,b', 'say "hi"'], False);
  Join([''], False);
  Join(['', ''], False);
  Join(['a', ''], False);
  Join([#9'tab'], True);
  NameValue('n=v');
  NameValue('n=');
  NameValue('=v');
  NameValue('abc');
  NameValue('a=b=c');
  Values;
end.
