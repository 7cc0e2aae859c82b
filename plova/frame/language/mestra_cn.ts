<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save All</source>
        <translation>全部保存</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>是(&amp;Y)</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>全部是(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>否(&amp;N)</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>全部否(&amp;O)</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>忽略</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>恢复默认</translation>
    </message>
</context>
<context>
    <name>mestra</name>
    <message>
        <source>Question</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>The value of %1 is invalid!</source>
        <translation>%1 的值无效！</translation>
    </message>
    <message>
        <source>Please choose a value for %1!</source>
        <translation>请为 %1 选择一个值！</translation>
    </message>
    <message>
        <source>The %1 name is already used by %2</source>
        <translation>%1 名称已被 %2 使用</translation>
    </message>
    <message>
        <source>The %1 name is already defined as %2</source>
        <translation>%1 名称已定义为 %2</translation>
    </message>
    <message>
        <source>Cannot write to file: %1</source>
        <translation>无法写入文件：%1</translation>
    </message>
    <message>
        <source>Error in %1</source>
        <translation>%1 出错</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>%1 was refused by the controller: %2 (error %3)</source>
        <translation>控制器拒绝了%1：%2（错误码 %3）</translation>
    </message>
    <message>
        <source>%1: no answer from the controller</source>
        <translation>%1：控制器无应答</translation>
    </message>
    <message>
        <source>Reading the demo's force sensor data</source>
        <translation>读取演示的力传感器数据</translation>
    </message>
    <message>
        <source>Reading the current demo</source>
        <translation>读取当前演示</translation>
    </message>
    <message>
        <source>Switching the demo mode</source>
        <translation>切换演示模式</translation>
    </message>
    <message>
        <source>Pausing the demo</source>
        <translation>暂停演示</translation>
    </message>
    <message>
        <source>Resetting the demo</source>
        <translation>复位演示</translation>
    </message>
    <message>
        <source>Selecting the demo</source>
        <translation>选择演示</translation>
    </message>
    <message>
        <source>Setting the demo's loop mode</source>
        <translation>设置演示循环模式</translation>
    </message>
    <message>
        <source>Starting the demo</source>
        <translation>开始演示</translation>
    </message>
    <message>
        <source>Stopping the demo</source>
        <translation>停止演示</translation>
    </message>
    <message>
        <source>Starting the NCP application</source>
        <translation>启动NCP应用</translation>
    </message>
    <message>
        <source>Stopping the NCP application</source>
        <translation>停止NCP应用</translation>
    </message>
    <message>
        <source>Reading the dynamics switch</source>
        <translation>读取动力学开关</translation>
    </message>
    <message>
        <source>Switching the dynamics</source>
        <translation>切换动力学开关</translation>
    </message>
    <message>
        <source>Reading the hand-guiding settings</source>
        <translation>获取拖动参数</translation>
    </message>
    <message>
        <source>Writing the hand-guiding settings</source>
        <translation>设置拖动参数</translation>
    </message>
    <message>
        <source>Closing the gripper</source>
        <translation>闭合夹爪</translation>
    </message>
    <message>
        <source>Reading the end tool settings</source>
        <translation>读取末端工具参数</translation>
    </message>
    <message>
        <source>Opening the gripper</source>
        <translation>张开夹爪</translation>
    </message>
    <message>
        <source>Writing the end tool settings</source>
        <translation>设置末端工具参数</translation>
    </message>
    <message>
        <source>Connecting Modbus</source>
        <translation>连接MODBUS</translation>
    </message>
    <message>
        <source>Reading the Modbus settings</source>
        <translation>读取Modbus参数</translation>
    </message>
    <message>
        <source>Modbus result</source>
        <translation>Modbus结果</translation>
    </message>
    <message>
        <source>Writing the Modbus settings</source>
        <translation>设置Modbus参数</translation>
    </message>
    <message>
        <source>Reading the IO devices</source>
        <translation>读取IO设备</translation>
    </message>
    <message>
        <source>Reading the input simulation mode</source>
        <translation>读取输入仿真模式</translation>
    </message>
    <message>
        <source>Reading the IO signal details</source>
        <translation>读取IO信号详情</translation>
    </message>
    <message>
        <source>Reading the IO signal values</source>
        <translation>读取IO信号值</translation>
    </message>
    <message>
        <source>Switching the input simulation mode</source>
        <translation>切换输入仿真模式</translation>
    </message>
    <message>
        <source>Setting an IO signal</source>
        <translation>设置IO信号</translation>
    </message>
    <message>
        <source>Reading the system IO settings</source>
        <translation>读取系统IO配置</translation>
    </message>
    <message>
        <source>Writing the system IO settings</source>
        <translation>配置系统IO</translation>
    </message>
    <message>
        <source>Motion block state</source>
        <translation>运动阻塞状态</translation>
    </message>
    <message>
        <source>Reading the dynamic identification mode</source>
        <translation>读取动力学辨识模式</translation>
    </message>
    <message>
        <source>Reading the dynamic identification settings</source>
        <translation>读取动力学辨识参数</translation>
    </message>
    <message>
        <source>Dynamic identification result</source>
        <translation>动力学辨识结果</translation>
    </message>
    <message>
        <source>Writing the dynamic identification settings</source>
        <translation>设置动力学辨识参数</translation>
    </message>
    <message>
        <source>Setting the dynamic identification runs</source>
        <translation>设置动力学辨识次数</translation>
    </message>
    <message>
        <source>Starting the dynamic identification</source>
        <translation>开始动力学参数辨识</translation>
    </message>
    <message>
        <source>Stopping the dynamic identification</source>
        <translation>停止动力学参数辨识</translation>
    </message>
    <message>
        <source>Dynamic identification values</source>
        <translation>动力学辨识数值</translation>
    </message>
    <message>
        <source>Reading the jog settings</source>
        <translation>读取JOG参数</translation>
    </message>
    <message>
        <source>Writing the jog settings</source>
        <translation>设置JOG参数</translation>
    </message>
    <message>
        <source>Jogging</source>
        <translation>开始JOG</translation>
    </message>
    <message>
        <source>Reading the load identification settings</source>
        <translation>读取负载辨识参数</translation>
    </message>
    <message>
        <source>Load identification result</source>
        <translation>负载辨识结果</translation>
    </message>
    <message>
        <source>Writing the load identification settings</source>
        <translation>设置负载辨识参数</translation>
    </message>
    <message>
        <source>Starting the load identification</source>
        <translation>开始负载辨识</translation>
    </message>
    <message>
        <source>Reading the joint angles</source>
        <translation>获取机器人的当前关节角度</translation>
    </message>
    <message>
        <source>Reading the motion monitor settings</source>
        <translation>读取运动监控配置</translation>
    </message>
    <message>
        <source>Reading the robot position</source>
        <translation>获取机器人当前位置</translation>
    </message>
    <message>
        <source>Motion monitor</source>
        <translation>运动监控</translation>
    </message>
    <message>
        <source>Moving to the quick posture</source>
        <translation>开始快速调整</translation>
    </message>
    <message>
        <source>Writing the motion monitor settings</source>
        <translation>设置运动监控配置</translation>
    </message>
    <message>
        <source>Stopping the motion</source>
        <translation>停止运动</translation>
    </message>
    <message>
        <source>Reading the JWD settings</source>
        <translation>读取JWD参数</translation>
    </message>
    <message>
        <source>Writing the JWD settings</source>
        <translation>设置JWD参数</translation>
    </message>
    <message>
        <source>Socket connection</source>
        <translation>套接字连接</translation>
    </message>
    <message>
        <source>Reading the socket settings</source>
        <translation>读取套接字参数</translation>
    </message>
    <message>
        <source>Reading the socket state</source>
        <translation>读取套接字状态</translation>
    </message>
    <message>
        <source>Writing the socket settings</source>
        <translation>设置套接字参数</translation>
    </message>
    <message>
        <source>Reading the current project</source>
        <translation>读取当前项目</translation>
    </message>
    <message>
        <source>Program alarm</source>
        <translation>程序报警</translation>
    </message>
    <message>
        <source>Reading the robot position for the program</source>
        <translation>读取程序的机器人位置</translation>
    </message>
    <message>
        <source>Program pointer</source>
        <translation>程序指针</translation>
    </message>
    <message>
        <source>Program output</source>
        <translation>程序输出</translation>
    </message>
    <message>
        <source>Adding a task</source>
        <translation>添加任务</translation>
    </message>
    <message>
        <source>Stepping back</source>
        <translation>单步后退</translation>
    </message>
    <message>
        <source>Checking the tasks</source>
        <translation>检查任务</translation>
    </message>
    <message>
        <source>Removing a task</source>
        <translation>删除任务</translation>
    </message>
    <message>
        <source>Stepping forward</source>
        <translation>单步前进</translation>
    </message>
    <message>
        <source>Reading the program pointer</source>
        <translation>获取程序指针</translation>
    </message>
    <message>
        <source>Reading the run settings</source>
        <translation>读取运行参数</translation>
    </message>
    <message>
        <source>Reading the running tasks</source>
        <translation>读取运行中的任务</translation>
    </message>
    <message>
        <source>Moving the program pointer to the line</source>
        <translation>程序指针移至指定行</translation>
    </message>
    <message>
        <source>Moving the program pointer to main</source>
        <translation>程序指针移至 main</translation>
    </message>
    <message>
        <source>Running the program</source>
        <translation>运行程序</translation>
    </message>
    <message>
        <source>Running tasks</source>
        <translation>运行中的任务</translation>
    </message>
    <message>
        <source>Writing the run settings</source>
        <translation>设置运行参数</translation>
    </message>
    <message>
        <source>Stopping the program</source>
        <translation>停止程序</translation>
    </message>
    <message>
        <source>Loading the project</source>
        <translation>加载项目</translation>
    </message>
    <message>
        <source>Reading the DH parameters</source>
        <translation>读取DH参数</translation>
    </message>
    <message>
        <source>Writing the DH parameters</source>
        <translation>设置DH参数</translation>
    </message>
    <message>
        <source>Force sensor calibration</source>
        <translation>力传感器标定</translation>
    </message>
    <message>
        <source>Frame calibration</source>
        <translation>坐标系标定</translation>
    </message>
    <message>
        <source>Zero calibration</source>
        <translation>零点标定</translation>
    </message>
    <message>
        <source>Reading the base frame</source>
        <translation>读取基坐标系</translation>
    </message>
    <message>
        <source>Reading the current frame</source>
        <translation>读取当前坐标系</translation>
    </message>
    <message>
        <source>Reading the orientation as a quaternion</source>
        <translation>读取四元数姿态</translation>
    </message>
    <message>
        <source>Reading the orientation as roll, pitch and yaw</source>
        <translation>读取RPY姿态</translation>
    </message>
    <message>
        <source>Writing the base frame</source>
        <translation>设置基坐标系</translation>
    </message>
    <message>
        <source>Choosing the current frame</source>
        <translation>设置当前坐标系</translation>
    </message>
    <message>
        <source>Clearing the servo alarm</source>
        <translation>清除伺服报警</translation>
    </message>
    <message>
        <source>Reading the safe area settings</source>
        <translation>读取安全区域参数</translation>
    </message>
    <message>
        <source>Writing the safe area settings</source>
        <translation>设置安全区域参数</translation>
    </message>
    <message>
        <source>Reading the collaboration settings</source>
        <translation>读取协作参数</translation>
    </message>
    <message>
        <source>Writing the collaboration settings</source>
        <translation>设置协作参数</translation>
    </message>
    <message>
        <source>Reading the collision detection settings</source>
        <translation>读取碰撞检测参数</translation>
    </message>
    <message>
        <source>Writing the collision detection settings</source>
        <translation>设置碰撞检测参数</translation>
    </message>
    <message>
        <source>Collision detection state</source>
        <translation>碰撞检测状态</translation>
    </message>
    <message>
        <source>Reading the safety monitor settings</source>
        <translation>读取安全监控参数</translation>
    </message>
    <message>
        <source>Writing the safety monitor settings</source>
        <translation>设置安全监控参数</translation>
    </message>
    <message>
        <source>Reading the soft limit settings</source>
        <translation>读取软限位参数</translation>
    </message>
    <message>
        <source>Writing the soft limit settings</source>
        <translation>设置软限位参数</translation>
    </message>
    <message>
        <source>Reading the virtual wall settings</source>
        <translation>获取虚拟墙参数</translation>
    </message>
    <message>
        <source>Writing the virtual wall settings</source>
        <translation>设置虚拟墙参数</translation>
    </message>
    <message>
        <source>Virtual wall state</source>
        <translation>虚拟墙状态</translation>
    </message>
    <message>
        <source>Reading the alarm log</source>
        <translation>读取报警记录</translation>
    </message>
    <message>
        <source>Alarm report</source>
        <translation>报警上报</translation>
    </message>
    <message>
        <source>Alarm log settings</source>
        <translation>报警记录设置</translation>
    </message>
    <message>
        <source>Counting the alarms</source>
        <translation>统计报警</translation>
    </message>
    <message>
        <source>Confirming the alarm</source>
        <translation>确认报警</translation>
    </message>
    <message>
        <source>Controller search</source>
        <translation>搜索控制器</translation>
    </message>
    <message>
        <source>Reading the network settings</source>
        <translation>读取网络配置</translation>
    </message>
    <message>
        <source>Reading the controller settings</source>
        <translation>读取控制器参数</translation>
    </message>
    <message>
        <source>Keep-alive</source>
        <translation>心跳</translation>
    </message>
    <message>
        <source>Restarting the controller</source>
        <translation>重启控制器</translation>
    </message>
    <message>
        <source>Controller result</source>
        <translation>控制器结果</translation>
    </message>
    <message>
        <source>Naming the controller</source>
        <translation>设置控制器别名</translation>
    </message>
    <message>
        <source>Writing the network settings</source>
        <translation>设置网络配置</translation>
    </message>
    <message>
        <source>Writing the controller settings</source>
        <translation>设置控制器参数</translation>
    </message>
    <message>
        <source>State change</source>
        <translation>状态变化</translation>
    </message>
    <message>
        <source>Reading the motor power</source>
        <translation>读取电机上电状态</translation>
    </message>
    <message>
        <source>Reading the operation mode</source>
        <translation>读取操作模式</translation>
    </message>
    <message>
        <source>Reading the robot state</source>
        <translation>读取机器人状态</translation>
    </message>
    <message>
        <source>Reading the safety stop</source>
        <translation>读取安全停止状态</translation>
    </message>
    <message>
        <source>Switching to automatic mode</source>
        <translation>切换到自动模式</translation>
    </message>
    <message>
        <source>Switching to manual mode</source>
        <translation>切换到手动模式</translation>
    </message>
    <message>
        <source>Switching the motor power off</source>
        <translation>电机下电</translation>
    </message>
    <message>
        <source>Switching the motor power on</source>
        <translation>电机上电</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Changing the password</source>
        <translation>修改密码</translation>
    </message>
    <message>
        <source>Reading the users</source>
        <translation>读取用户列表</translation>
    </message>
</context>
</TS>
