{ Converts the binary form stream in the file named by the first argument into Free Pascal's text
  form on standard output. The form tests run it, when fpc is installed, on streams written here. }
program objtext;

{$mode delphi}{$H+}

uses
  Classes, SysUtils;

var
  Binary: TMemoryStream;
  Output: THandleStream;
begin
  Binary := TMemoryStream.Create;
  Output := THandleStream.Create(StdOutputHandle);
  try
    Binary.LoadFromFile(ParamStr(1));
    ObjectBinaryToText(Binary, Output);
  finally
    Output.Free;
    Binary.Free;
  end;
end.
