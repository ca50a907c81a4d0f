-- Demo data: the kind of object each demo branch insures, so that "Novo Risco" on a motor policy
-- creates a vehicle.
UPDATE tbRamos SET tipo_bem_id = 1 WHERE descrit = 'Automóvel'
UPDATE tbRamos SET tipo_bem_id = 3 WHERE descrit = 'Multirriscos Habitação'
UPDATE tbRamos SET tipo_bem_id = 4 WHERE descrit = 'Saúde'
UPDATE tbRamos SET tipo_bem_id = 7 WHERE descrit = 'Acidentes de Trabalho'
GO
