unit %UnitIdent%;

interface

uses
  Windows, Messages, SysUtils, Classes, Graphics, Controls,
  Forms, Dialogs%AddUnit%;

type
  %ClassName% = class(T%AncestorName%)
  private
    { Private declarations }
  protected
    { Protected declarations }
  public
    { Public declarations }
  published
    { Published declarations }
  end;

procedure Register;

implementation

uses
  QzReg;

procedure Register;
begin
  RegisterCustomContainer(%ClassName%);
end;

end.
